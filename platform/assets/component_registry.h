#pragma once
// From a template's component type name to the type: factory, designer fields and
// injection. Registration is open: each module registers its own components
// (`registry.Register<BoxCollider>("BoxCollider")`) before templates are instantiated.
#include "platform/assets/component_type.h"
#include "platform/assets/fields.h"

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Velmora::Platform {

class Container;
class Transform;

class ComponentRegistry {
public:
    ComponentRegistry();
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    // T has a public default constructor; optionally `static void Describe(Fields<T>&)`
    // and `void Inject(Container&)` (or `Inject(const Container&)`). Registering the same
    // type under the same name again is harmless; a clash with another type or name throws.
    template <typename T>
    const ComponentType& Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "Only components can be registered");
        static_assert(!std::is_same_v<T, Transform>, "Every object has its transform; templates set it with position/rotation/scale");
        static_assert(std::is_default_constructible_v<T>, "A registered component needs a default constructor");
        if (const ComponentType* existing = Check(name, typeid(T))) return *existing;
        auto type = std::make_unique<ComponentType>(name, std::type_index(typeid(T)),
                                                     [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
        if constexpr (requires(Fields<T>& f) { T::Describe(f); }) {
            Fields<T> fields;
            T::Describe(fields);
            for (const auto& e : fields.Entries()) {
                auto read = e.read;
                type->AddField(e.name, [read](Component& c, const nlohmann::json& j, FieldReadContext& ctx) {
                    read(static_cast<T&>(c), j, ctx);
                });
            }
        }
        if constexpr (requires(T& t, Container& c) { t.Inject(c); })
            type->SetInjection([](Component& comp, Container& c) { static_cast<T&>(comp).Inject(c); });
        return Add(std::move(type));
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    // The same answer, remembered by the type's own record: injecting a level asks it of
    // every component it builds.
    const ComponentType* Find(const std::type_info& type) const;
    template <typename T> const ComponentType* Find() const { return Find(typeid(T)); }
    // Tells this registry apart from every other one made in the process, also from one
    // made later at the same address: a template remembers which registry it asked.
    uint64_t Id() const { return _id; }
    // Sorted.
    std::vector<std::string> TypeNames() const;

    // Runs the component's injection when its exact type is registered with one;
    // returns whether it did.
    bool Inject(Component& component, Container& container) const;

private:
    // The existing entry when this exact registration was made before.
    const ComponentType* Check(const std::string& name, const std::type_info& type) const;
    const ComponentType& Add(std::unique_ptr<ComponentType> type);

    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> _byName;
    std::map<std::type_index, const ComponentType*> _byType;
    mutable std::unordered_map<const std::type_info*, const ComponentType*> _byTypeRecord;  // see Find(type_info)
    uint64_t _id;
};

}  // namespace Velmora::Platform
