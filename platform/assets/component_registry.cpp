/*
 * Keeps each component type reachable by name and by C++ type: the name map owns the entry and the
 * type map points at it. Registration runs Check first and then Add, which tests for no clash
 * itself. Lookups by type_info go through a third map that remembers earlier answers.
 */
#include "platform/assets/component_registry.h"

#include <atomic>

namespace Velmora::Platform {

namespace {
// Starts at 1, so no registry gets id 0 from it; atomic, so registries made on different threads
// still differ.
std::atomic<uint64_t> g_nextRegistryId{1};
}  // namespace

ComponentRegistry::ComponentRegistry() : _id(g_nextRegistryId++) {}

const ComponentType* ComponentRegistry::Check(const std::string& name, const std::type_info& type) const {
    const ComponentType* byName = Find(name);
    const ComponentType* byType = Find(std::type_index(type));
    // Two nulls also compare equal, hence the test that byName is set.
    if (byName && byName == byType) return byName;
    if (byName) throw std::logic_error("Component type name '" + name + "' is already registered for another type");
    if (byType)
        throw std::logic_error("Component type '" + name + "' is already registered as '" + byType->Name() + "'");
    if (name.empty()) throw std::logic_error("A component type name cannot be empty");
    return nullptr;
}

const ComponentType& ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
    // Stays valid after the move below, which hands over the pointer and leaves the object in
    // place.
    const ComponentType& ref = *type;
    _byTypeRecord.clear();  // it may remember that this type was not registered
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

const ComponentType* ComponentRegistry::Find(const std::type_info& type) const {
    if (auto it = _byTypeRecord.find(&type); it != _byTypeRecord.end()) return it->second;
    const ComponentType* found = Find(std::type_index(type));
    // A null is stored too, so an unregistered type is searched for once until the next Add.
    _byTypeRecord.emplace(&type, found);
    return found;
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> out;
    for (const auto& [name, type] : _byName) out.push_back(name);
    return out;
}

bool ComponentRegistry::Inject(Component& component, Container& container) const {
    const ComponentType* type = Find(typeid(component));
    if (!type || !type->CanInject()) return false;
    type->Inject(component, container);
    return true;
}

}  // namespace Velmora::Platform
