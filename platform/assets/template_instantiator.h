#pragma once
// Builds game objects from template assets. An instance is built whole and inactive:
// objects, components, designer fields and in-template references first, then the
// injector runs on every component in tree order, and only then does the root take its
// designer active flag, so Awake/OnEnable run in tree order after injection. A failure
// before that point leaves nothing behind and throws AssetError naming the asset, the
// object and, for fields, the component and field.
#include "platform/assets/asset_database.h"
#include "platform/assets/component_registry.h"
#include "platform/scene/game_object.h"

#include <functional>
#include <string>

namespace Velmora::Platform {

class Scene;

// Called once per component of a new instance, before any of its hooks run.
using Injector = std::function<void(Component&)>;

class TemplateInstantiator {
public:
    TemplateInstantiator(AssetDatabase& assets, const ComponentRegistry& registry)
        : _assets(assets), _registry(registry) {}

    // A new instance as the last child of `parent` (which must not be null).
    GameObject& Instantiate(const std::string& path, Transform* parent, const Injector* injector = nullptr);
    // A new root instance in `scene`.
    GameObject& Instantiate(const std::string& path, Scene& scene, const Injector* injector = nullptr);

    AssetDatabase& Assets() const { return _assets; }
    const ComponentRegistry& Registry() const { return _registry; }

private:
    GameObject& Build(const std::string& path, Transform* parent, Scene* scene, const Injector* injector);

    AssetDatabase& _assets;
    const ComponentRegistry& _registry;
};

}  // namespace Velmora::Platform
