/*
 * Builds a table that maps JSON names to type-erased readers for a component type T. Field(),
 * Enum() and Flags() each wrap a pointer to member in a closure that parses JSON into it, and
 * Add() stores the closure under its name. A caller of Entries() can then fill a T from JSON
 * without knowing the member types; bad values end in the context's Fail(), which throws.
 */
#pragma once
// A component's designer fields, declared once in its `static void Describe(Fields<T>& f)`:
//     f.Field("_speed", &PlayerEntity::_speed);
//     f.Enum("_kind", &Gate::_kind, {{"Add", Kind::Add}, {"Multiply", Kind::Multiply}});
//     f.Flags("_constraints", &Rigidbody::_constraints, {{"FreezePositionX", ...}, ...});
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

    // C is deduced as the class that declares the member, so a member inherited from a base of T
    // is accepted too.
    template <typename M, typename C>
    Fields& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "The member must belong to the component");
        static_assert(!std::is_enum_v<M>, "Declare an enum field with Enum() (or Flags()), so unknown values are rejected");
        return Add(std::move(name), [member](T& self, const nlohmann::json& j, FieldReadContext& ctx) {
            FieldCodec::Read(self.*member, j, ctx);
        });
    }

    // An enum field, written by name or by number; a number must be one of the listed
    // values.
    template <typename E, typename C>
    Fields& Enum(std::string name, E C::*member, std::initializer_list<std::pair<std::string_view, E>> names) {
        return AddEnum(std::move(name), member, names, false);
    }

    // A set of flags, written by one name or as a number made of the listed values' bits
    // (116 = FreezeRotation | FreezePositionY); any other bit is rejected.
    template <typename E, typename C>
    Fields& Flags(std::string name, E C::*member, std::initializer_list<std::pair<std::string_view, E>> names) {
        return AddEnum(std::move(name), member, names, true);
    }

    // The entries stay in declaration order. A later declaration may grow the vector, so don't
    // hold references to entries while declaring.
    const std::vector<Entry>& Entries() const { return _entries; }

private:
    template <typename E, typename C>
    Fields& AddEnum(std::string name, E C::*member, std::initializer_list<std::pair<std::string_view, E>> names,
                    bool flags) {
        static_assert(std::is_enum_v<E>, "Enum() and Flags() take an enum member");
        static_assert(std::is_base_of_v<C, T>, "The member must belong to the component");
        // The closure outlives the caller's initializer list and the text its string_views point
        // at, so it captures a table that owns its strings.
        std::vector<std::pair<std::string, E>> table;
        for (const auto& [n, v] : names) table.emplace_back(std::string(n), v);
        return Add(std::move(name), [member, table, flags](T& self, const nlohmann::json& j, FieldReadContext& ctx) {
            using U = std::underlying_type_t<E>;
            // A string must equal one listed name exactly, case included. Fail() does not return,
            // so an unmatched string never reaches the number path below.
            if (j.is_string()) {
                const std::string text = j.get<std::string>();
                for (const auto& [n, v] : table)
                    if (n == text) {
                        self.*member = v;
                        return;
                    }
                ctx.Fail("unknown value \"" + text + "\"; expected one of " + Known(table));
            }
            U raw{};
            FieldCodec::Read(raw, j, ctx);
            if (flags) {
                // With listed values 1, 2 and 4, known is 7: raw 5 has no bit outside it and is
                // stored, while raw 8 leaves bit 8 and fails. Zero passes even when no listed
                // value is 0.
                U known{};
                for (const auto& entry : table) known = static_cast<U>(known | static_cast<U>(entry.second));
                if ((raw & static_cast<U>(~known)) == 0) {
                    self.*member = static_cast<E>(raw);
                    return;
                }
                ctx.Fail("unknown flags in " + std::to_string(raw) + "; expected a sum of " + Known(table));
            }
            for (const auto& entry : table)
                if (static_cast<U>(entry.second) == raw) {
                    self.*member = entry.second;
                    return;
                }
            ctx.Fail("unknown value " + std::to_string(raw) + "; expected one of " + Known(table));
        });
    }

    // Values 0 and 1 named Add and Multiply give "Add (0), Multiply (1)".
    template <typename E>
    static std::string Known(const std::vector<std::pair<std::string, E>>& table) {
        std::string known;
        for (const auto& [n, v] : table)
            known += (known.empty() ? "" : ", ") + n + " (" +
                     std::to_string(static_cast<std::underlying_type_t<E>>(v)) + ")";
        return known;
    }

    // Names must be unique within one table; a repeat throws std::logic_error, since it is a
    // mistake in the code and not in an asset.
    Fields& Add(std::string name, Reader read) {
        for (const Entry& e : _entries)
            if (e.name == name) throw std::logic_error("Designer field '" + name + "' is declared twice");
        _entries.push_back({std::move(name), std::move(read)});
        return *this;
    }

    std::vector<Entry> _entries;
};

}  // namespace Velmora::Platform
