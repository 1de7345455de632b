#pragma once
// Declares the level-loaded signal of the game scene. The level loader itself joins here.
#include "game/flow/game_scene_signals.h"
#include "platform/assets/fields.h"
#include "platform/di/container.h"
#include "platform/di/scene_installer.h"

namespace Velmora::Game {

class LevelLoaderSystemInstaller final : public Platform::SceneInstaller {
public:
    static void Describe(Platform::Fields<LevelLoaderSystemInstaller>&) {}
    void InstallBindings(Platform::Container& container) override {
        container.Resolve<Platform::SignalBus>().DeclareSignal<LevelLoadedSignal>();
    }
};

}  // namespace Velmora::Game
