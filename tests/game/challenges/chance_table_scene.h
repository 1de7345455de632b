#pragma once
// A scene for the casino-table challenges: an application with physics and tweens, the
// game's real assets and components, and a container that hands the challenges the
// application's random source. One instance is one seeded run.
#include <cstdint>
#include <string>

#include "game/game_components.h"
#include "platform/app/application.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/template_instantiator.h"
#include "platform/di/container.h"
#include "platform/di/prefab_instantiator.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_system.h"

namespace Velmora::Game::ChanceTableTests {

struct ChanceTableScene {
    explicit ChanceTableScene(uint64_t seed = 1) : app(seed) {
        RegisterGameComponents(registry);
        container.Bind<Platform::Random>().FromInstance(&app.GetRandom());
        container.Bind<Platform::TweenSystem>().FromInstance(&tweens);
        container.Bind<Platform::PrefabInstantiator>().FromInstance(&prefabs);
        container.Start();
    }

    Platform::GameObject& Place(const std::string& templatePath) {
        return prefabs.Instantiate(templatePath, app.Scenes().ActiveScene());
    }

    static Platform::Transform& Child(Platform::Transform& root, const std::string& path) {
        Platform::Transform* t = root.Find(path);
        if (!t) throw std::runtime_error("no child '" + path + "' under '" + root.GetGameObject().Name() + "'");
        return *t;
    }

    Platform::Application app;
    Platform::PhysicsWorld world{app};
    Platform::TweenSystem tweens{app};
    Platform::ComponentRegistry registry;
    Platform::AssetDatabase assets{VELMORA_ASSET_ROOT};
    Platform::TemplateInstantiator templates{assets, registry};
    Platform::Container container;
    Platform::PrefabInstantiator prefabs{container, templates};
};

}  // namespace Velmora::Game::ChanceTableTests
