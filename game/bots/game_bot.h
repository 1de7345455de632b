#pragma once
// A scripted finger that plays the game: the headless runner's players, and the desktop
// game's attract mode. Each frame, before the frame runs, the bot looks at the game
// scene and feeds touches to the finger input like a player's finger would.
#include <cstdint>
#include <memory>
#include <string>

namespace Velmora::Platform {
class FingerInput;
}

namespace Velmora::Game {

class GameSceneMediator;

class GameBot {
public:
    virtual ~GameBot() = default;
    // `mediator` is the level controller of the game scene on screen, or null.
    virtual void Frame(GameSceneMediator* mediator, Platform::FingerInput& input) = 0;

    // "greedy" or "idle"; nullptr for an unknown name. `seed` decides the greedy bot's bets.
    static std::unique_ptr<GameBot> Create(const std::string& name, uint64_t seed = 1);
};

}  // namespace Velmora::Game
