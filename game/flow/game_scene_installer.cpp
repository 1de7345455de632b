/*
 * Routes the scene's signals to the level controller. The base installer binds the scene root and
 * the mediator, then the signals raised during play are declared on the bus and bound to mediator
 * methods.
 */
#include "game/flow/game_scene_installer.h"

namespace Velmora::Game {

void GameSceneInstaller::InstallBindings(Platform::Container& container) {
    BaseGameSceneInstaller::InstallBindings(container);
    // This signal is bound without being declared here, unlike the six below.
    container.BindSignal<LevelLoadedSignal>().ToMethod<GameSceneMediator>(&GameSceneMediator::OnLevelLoaded);

    auto& bus = container.Resolve<Platform::SignalBus>();
    // Declarations come before the bindings that use them. A new scene signal needs both: a
    // DeclareSignal here and a BindSignal below.
    bus.DeclareSignal<ObstacleTriggeredSignal>();
    bus.DeclareSignal<TokenTriggeredSignal>();
    bus.DeclareSignal<TokenGroupTriggeredSignal>();
    bus.DeclareSignal<LensTriggeredByTokenSignal>();
    bus.DeclareSignal<LensTriggeredByPlayerSignal>();
    bus.DeclareSignal<ChallengeFinishedTrigger>();

    container.BindSignal<ObstacleTriggeredSignal>().ToMethod<GameSceneMediator>(&GameSceneMediator::OnObstacleTriggered);
    container.BindSignal<TokenTriggeredSignal>().ToMethod<GameSceneMediator>(&GameSceneMediator::OnTokenTriggered);
    container.BindSignal<TokenGroupTriggeredSignal>().ToMethod<GameSceneMediator>(
        &GameSceneMediator::OnTokenGroupTriggered);
    container.BindSignal<LensTriggeredByTokenSignal>().ToMethod<GameSceneMediator>(
        &GameSceneMediator::OnLensTriggeredByToken);
    container.BindSignal<LensTriggeredByPlayerSignal>().ToMethod<GameSceneMediator>(
        &GameSceneMediator::OnLensTriggeredByPlayer);
    container.BindSignal<ChallengeFinishedTrigger>().ToMethod<GameSceneMediator>(
        &GameSceneMediator::OnChallengeFinished);
}

}  // namespace Velmora::Game
