#pragma once
// The game scene's installer: the scene root, the level controller and the routes of
// the scene's signals to it, each resolved when the signal fires.
#include "game/flow/base_game_scene_installer.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_scene_mediator.h"

namespace Velmora::Game {

class GameSceneInstaller final
    : public BaseGameSceneInstaller<GameScene, GameSceneMediator, ILevelController, ILevelReportHost, IGameScreensHost,
                                    Platform::IFixedTickable, Platform::IInitializable, Platform::IDisposable> {
public:
    static void Describe(Platform::Fields<GameSceneInstaller>& f) { DescribeBase(f); }
    void InstallBindings(Platform::Container& container) override;
};

}  // namespace Velmora::Game
