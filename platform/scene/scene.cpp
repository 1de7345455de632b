/*
 * Constructs scenes and looks up their root objects; the root list itself is filled and emptied by
 * classes such as GameObject and SceneSystem.
 */
#include "platform/scene/scene.h"

#include "platform/scene/game_object.h"

namespace Velmora::Platform {

Scene::Scene(SceneSystem& system, std::string name, int handle)
    : _system(system), _name(std::move(name)), _handle(handle) {}

// Defined here because destroying _roots needs the complete GameObject type.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(_roots.size());
    for (const auto& r : _roots) out.push_back(r.get());
    return out;
}

GameObject* Scene::FindRoot(std::string_view name) const {
    for (const auto& r : _roots)
        if (!r->IsBeingDestroyed() && r->Name() == name) return r.get();
    return nullptr;
}

}  // namespace Velmora::Platform
