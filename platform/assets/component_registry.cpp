/*
 * Keeps two indexes over the same ComponentType objects: the name map owns them and the type map
 * borrows pointers to them. Register calls Check first and builds an entry only when Check returns
 * null, then hands it to Add. Lookups and injection read the finished maps.
 */
#include "platform/assets/component_registry.h"

namespace Velmora::Platform {

const ComponentType* ComponentRegistry::Check(const std::string& name, const std::type_info& type) const {
    const ComponentType* byName = Find(name);
    const ComponentType* byType = Find(std::type_index(type));
    // Both lookups must reach the same entry; a match on only one of them is a clash.
    if (byName && byName == byType) return byName;
    if (byName) throw std::logic_error("Component type name '" + name + "' is already registered for another type");
    if (byType)
        throw std::logic_error("Component type '" + name + "' is already registered as '" + byType->Name() + "'");
    if (name.empty()) throw std::logic_error("A component type name cannot be empty");
    return nullptr;
}

const ComponentType& ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
    const ComponentType& ref = *type;
    // Indexed by type before the move below empties `type`; the object itself stays put, so `ref`
    // and this pointer remain valid.
    _byType.emplace(ref.Type(), &ref);
    _byName.emplace(ref.Name(), std::move(type));
    return ref;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> out;
    for (const auto& [name, type] : _byName) out.push_back(name);
    return out;
}

bool ComponentRegistry::Inject(Component& component, Container& container) const {
    // typeid gives the dynamic type, so a class derived from a registered one finds nothing here.
    const ComponentType* type = Find(std::type_index(typeid(component)));
    if (!type || !type->CanInject()) return false;
    type->Inject(component, container);
    return true;
}

}  // namespace Velmora::Platform
