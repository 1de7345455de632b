/*
 * Ties the component names of the intro and game scenes to their C++ types, so that templates can
 * name them.
 */
#include "game/flow/flow_components.h"

#include "game/flow/game_scene.h"
#include "game/levels/world_entity.h"
#include "game/flow/game_scene_installer.h"
#include "game/flow/intro_scene.h"
#include "game/flow/intro_scene_installer.h"
#include "game/flow/loading_view.h"
#include "game/levels/level_loader_system_installer.h"

namespace Velmora::Game {

// A new component here needs its own line. The string is the name looked up, so renaming a class
// must not change it.
void RegisterFlowComponents(Platform::ComponentRegistry& registry) {
    registry.Register<IntroScene>("IntroScene");
    registry.Register<IntroSceneInstaller>("IntroSceneInstaller");
    registry.Register<LoadingView>("LoadingView");
    registry.Register<GameScene>("GameScene");
    registry.Register<GameSceneInstaller>("GameSceneInstaller");
    registry.Register<LevelLoaderSystemInstaller>("LevelLoaderSystemInstaller");
}

}  // namespace Velmora::Game
