/*
 * Template instances and objects built in code both end in InjectOne, which pairs a component's
 * registered thunk with the container.
 */
#include "platform/di/prefab_instantiator.h"

#include "platform/scene/safe_iteration.h"

namespace Velmora::Platform {

GameObject& PrefabInstantiator::Instantiate(const std::string& path, Transform& parent) {
    const Injector inject = [this](Component& c) { InjectOne(c); };
    // The injector is a local, so the pointer is good only during this call.
    return _templates.Instantiate(path, &parent, &inject);
}

GameObject& PrefabInstantiator::Instantiate(const std::string& path, Scene& scene) {
    const Injector inject = [this](Component& c) { InjectOne(c); };
    return _templates.Instantiate(path, scene, &inject);
}

void PrefabInstantiator::InjectGameObject(GameObject& root) {
    // An Inject may add or remove components and children: what is still there is injected.
    ForEachStillAlive(root.Components(), [this](Component& c) { InjectOne(c); });
    // Children are read after this object's components are injected, so a child added by their
    // Inject is visited too.
    ForEachStillAlive(root.GetTransform().Children(), [this](GameObject& child) { InjectGameObject(child); });
}

void PrefabInstantiator::InjectOne(Component& component) {
    // Looked up by runtime type; a component with no entry is skipped silently.
    if (const ComponentType* type = _templates.Registry().Find(typeid(component)))
        _container.InjectComponent(component, type->Injection());
}

}  // namespace Velmora::Platform
