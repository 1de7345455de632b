#pragma once
// One registered component type: its template name, how to make one, how to read each
// of its designer fields, and (when it has `Inject(Container&)`) how to inject it.
#include "platform/assets/field_read_context.h"
#include "platform/scene/component.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Velmora::Platform {

class Container;

class ComponentType {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using FieldReader = std::function<void(Component&, const nlohmann::json&, FieldReadContext&)>;
    using InjectThunk = void (*)(Component&, Container&);

    ComponentType(std::string name, std::type_index type, Factory factory)
        : _name(std::move(name)), _type(type), _factory(std::move(factory)) {}

    const std::string& Name() const { return _name; }
    std::type_index Type() const { return _type; }
    std::unique_ptr<Component> Create() const { return _factory(); }

    bool HasField(std::string_view name) const { return FindField(name) != nullptr; }
    // In declaration order.
    std::vector<std::string> FieldNames() const;
    // Throws through the context when the field is unknown or the value does not fit.
    void ReadField(Component& component, std::string_view name, const nlohmann::json& value, FieldReadContext& ctx) const;

    bool CanInject() const { return _inject != nullptr; }
    InjectThunk Injection() const { return _inject; }
    void Inject(Component& component, Container& container) const {
        if (_inject) _inject(component, container);
    }

    void AddField(std::string name, FieldReader reader) { _fields.push_back({std::move(name), std::move(reader)}); }
    void SetInjection(InjectThunk thunk) { _inject = thunk; }

private:
    struct FieldEntry {
        std::string name;
        FieldReader read;
    };
    const FieldEntry* FindField(std::string_view name) const;

    std::string _name;
    std::type_index _type;
    Factory _factory;
    std::vector<FieldEntry> _fields;
    InjectThunk _inject = nullptr;
};

}  // namespace Velmora::Platform
