#pragma once
// Instantiation with injection: builds a template instance (or takes objects built in
// code) and injects every component from a container before any of its hooks run.
#include "platform/assets/template_instantiator.h"
#include "platform/di/container.h"

#include <string>

namespace Velmora::Platform {

class PrefabInstantiator {
public:
    PrefabInstantiator(Container& container, TemplateInstantiator& templates)
        : _container(container), _templates(templates) {}

    GameObject& Instantiate(const std::string& path, Transform& parent);
    GameObject& Instantiate(const std::string& path, Scene& scene);
    // Injects every component of an object and its children, in tree order, that has an
    // injection entry point in the registry.
    void InjectGameObject(GameObject& root);

    Container& GetContainer() const { return _container; }
    TemplateInstantiator& Templates() const { return _templates; }

private:
    void InjectOne(Component& component);

    Container& _container;
    TemplateInstantiator& _templates;
};

}  // namespace Velmora::Platform
