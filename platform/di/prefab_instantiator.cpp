#include "platform/di/prefab_instantiator.h"

namespace Velmora::Platform {

GameObject& PrefabInstantiator::Instantiate(const std::string& path, Transform& parent) {
    const Injector inject = [this](Component& c) { InjectOne(c); };
    return _templates.Instantiate(path, &parent, &inject);
}

GameObject& PrefabInstantiator::Instantiate(const std::string& path, Scene& scene) {
    const Injector inject = [this](Component& c) { InjectOne(c); };
    return _templates.Instantiate(path, scene, &inject);
}

void PrefabInstantiator::InjectGameObject(GameObject& root) {
    for (size_t i = 0; i < root.Components().size(); ++i) InjectOne(*root.Components()[i]);
    Transform& t = root.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) InjectGameObject(t.GetChild(i).GetGameObject());
}

void PrefabInstantiator::InjectOne(Component& component) {
    if (const ComponentType* type = _templates.Registry().Find(std::type_index(typeid(component))))
        _container.InjectComponent(component, type->Injection());
}

}  // namespace Velmora::Platform
