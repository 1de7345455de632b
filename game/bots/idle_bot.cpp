/*
 * Holds one finger down to start a run and lifts it when the stage leaves Idle. _down makes each
 * touch begin and end once, and a return to Idle begins another.
 */
#include "game/bots/idle_bot.h"

#include "game/flow/game_scene_mediator.h"
#include "platform/input/finger_input.h"

namespace Velmora::Game {

namespace {
constexpr int FingerId = 1;
const Platform::Vector2 StartPoint{270, 600};
}  // namespace

void IdleBot::Frame(GameSceneMediator* mediator, Platform::FingerInput& input) {
    if (!mediator) return;
    if (mediator->Stage() == GameStage::Idle && !_down) {
        input.TouchBegan(FingerId, StartPoint);
        _down = true;
    } else if (mediator->Stage() != GameStage::Idle && _down) {
        input.TouchEnded(FingerId, StartPoint);
        _down = false;
    }
}

}  // namespace Velmora::Game
