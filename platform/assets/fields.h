#pragma once
// A component's designer fields, declared once in its `static void Describe(Fields<T>& f)`:
//     f.Field("_speed", &PlayerEntity::_speed);
//     f.Enum("_kind", &Gate::_kind, {{"Add", Kind::Add}, {"Multiply", Kind::Multiply}});
// The JSON name is the key a template writes; field_codec.h lists the member types.
#include "platform/assets/field_codec.h"

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Velmora::Platform {

template <typename T>
class Fields {
public:
    using Reader = std::function<void(T&, const nlohmann::json&, FieldReadContext&)>;
    struct Entry {
        std::string name;
        Reader read;
    };

    template <typename M, typename C>
    Fields& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "The member must belong to the component");
        return Add(std::move(name), [member](T& self, const nlohmann::json& j, FieldReadContext& ctx) {
            FieldCodec::Read(self.*member, j, ctx);
        });
    }

    // An enum field that designers may also write by name; numbers are accepted too.
    template <typename E, typename C>
    Fields& Enum(std::string name, E C::*member, std::initializer_list<std::pair<std::string_view, E>> names) {
        static_assert(std::is_enum_v<E>, "Enum() takes an enum member");
        static_assert(std::is_base_of_v<C, T>, "The member must belong to the component");
        std::vector<std::pair<std::string, E>> table;
        for (const auto& [n, v] : names) table.emplace_back(std::string(n), v);
        return Add(std::move(name), [member, table](T& self, const nlohmann::json& j, FieldReadContext& ctx) {
            if (!j.is_string()) {
                FieldCodec::Read(self.*member, j, ctx);
                return;
            }
            const std::string text = j.get<std::string>();
            for (const auto& [n, v] : table)
                if (n == text) {
                    self.*member = v;
                    return;
                }
            std::string known;
            for (const auto& entry : table) known += (known.empty() ? "" : ", ") + entry.first;
            ctx.Fail("unknown value \"" + text + "\"; expected one of " + known + " or a number");
        });
    }

    const std::vector<Entry>& Entries() const { return _entries; }

private:
    Fields& Add(std::string name, Reader read) {
        for (const Entry& e : _entries)
            if (e.name == name) throw std::logic_error("Designer field '" + name + "' is declared twice");
        _entries.push_back({std::move(name), std::move(read)});
        return *this;
    }

    std::vector<Entry> _entries;
};

}  // namespace Velmora::Platform
