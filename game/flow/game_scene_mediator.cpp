#include "game/flow/game_scene_mediator.h"

namespace Velmora::Game {

GameSceneMediator::GameSceneMediator(Platform::Container& container) : BaseGameSceneMediator(container) {}

void GameSceneMediator::OnLevelLoaded() { ++_levelsLoaded; }
void GameSceneMediator::OnLevelStart() {}
void GameSceneMediator::OnLevelFinish() {}
void GameSceneMediator::OnLevelFail() {}
void GameSceneMediator::FixedTick() {}

void GameSceneMediator::OnObstacleTriggered(const ObstacleTriggeredSignal&) {}
void GameSceneMediator::OnTokenTriggered(const TokenTriggeredSignal&) {}
void GameSceneMediator::OnTokenGroupTriggered(const TokenGroupTriggeredSignal&) {}
void GameSceneMediator::OnLensTriggeredByToken(const LensTriggeredByTokenSignal&) {}
void GameSceneMediator::OnLensTriggeredByPlayer(const LensTriggeredByPlayerSignal&) {}
// Nothing raises it; it changes nothing.
void GameSceneMediator::OnChallengeFinished(const ChallengeFinishedTrigger&) {}

}  // namespace Velmora::Game
