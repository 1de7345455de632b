#pragma once
// Steers towards the nearest free token or token group ahead, and away from obstacles
// that lie in its way.
#include "game/bots/game_bot.h"
#include "platform/math/math.h"

namespace Velmora::Game {

class GreedyBot final : public GameBot {
public:
    static constexpr float LookAhead = 28.0f;       // units of track the bot looks at
    static constexpr float ObstacleAhead = 9.0f;    // an obstacle this close is dodged
    static constexpr float ObstacleWidth = 1.6f;    // how far to pass beside one

    void Frame(GameSceneMediator* mediator, Platform::FingerInput& input) override;

    // The sideways position the bot wants, given what lies ahead.
    static float ChooseTargetX(GameSceneMediator& mediator);

private:
    bool _down = false;
    Platform::Vector2 _finger{270, 600};
};

}  // namespace Velmora::Game
