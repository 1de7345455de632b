#pragma once
// The level controller: runs one level from load to report. It hears every trigger
// signal of the game scene and the finger, and is called every fixed step.
#include "game/flow/base_game_scene_mediator.h"
#include "game/flow/game_scene_signals.h"
#include "game/flow/ilevel_controller.h"
#include "platform/di/lifecycle.h"

namespace Velmora::Game {

class GameSceneMediator : public BaseGameSceneMediator, public ILevelController, public Platform::IFixedTickable {
public:
    explicit GameSceneMediator(Platform::Container& container);

    void OnLevelLoaded() override;
    void OnLevelStart() override;
    void OnLevelFinish() override;
    void OnLevelFail() override;
    void FixedTick() override;

    void OnObstacleTriggered(const ObstacleTriggeredSignal& signal);
    void OnTokenTriggered(const TokenTriggeredSignal& signal);
    void OnTokenGroupTriggered(const TokenGroupTriggeredSignal& signal);
    void OnLensTriggeredByToken(const LensTriggeredByTokenSignal& signal);
    void OnLensTriggeredByPlayer(const LensTriggeredByPlayerSignal& signal);
    void OnChallengeFinished(const ChallengeFinishedTrigger& signal);

    int LevelsLoaded() const { return _levelsLoaded; }

private:
    int _levelsLoaded = 0;
};

}  // namespace Velmora::Game
