#pragma once
// Starts the run with one touch and never steers.
#include "game/bots/game_bot.h"

namespace Velmora::Game {

class IdleBot final : public GameBot {
public:
    void Frame(GameSceneMediator* mediator, Platform::FingerInput& input) override;

private:
    bool _down = false;
};

}  // namespace Velmora::Game
