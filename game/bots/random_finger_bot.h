#pragma once
// A careless player's finger, for long soaks: seeded random drags anywhere on the screen
// and taps on random points, half of them on a button that is on screen (whatever it
// opens). It never looks at what the game asks for; it only must never break the game.
#include "game/bots/game_bot.h"
#include "platform/app/random.h"
#include "platform/math/math.h"

namespace Velmora::Platform {
class SceneSystem;
class Screen;
class UiHitTester;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class RandomFingerBot final : public GameBot {
public:
    // All three belong to the booted game and outlive the bot.
    RandomFingerBot(uint64_t seed, const Platform::SceneSystem& scenes, const Platform::Screen& screen,
                    const Platform::UiHitTester& ui);

    void Frame(GameSceneMediator* mediator, Platform::FingerInput& input) override;

    int Drags() const { return _drags; }
    int Taps() const { return _taps; }
    int ButtonsPressed() const { return _buttonsPressed; }

private:
    Platform::Vector2 RandomPoint();
    Platform::Vector2 RandomButtonPoint();

    const Platform::SceneSystem& _scenes;
    const Platform::Screen& _screen;
    const Platform::UiHitTester& _ui;
    Platform::Random _random;  // its own draws: the game's random source stays the game's
    Platform::Vector2 _point{};
    float _velocity = 0;
    int _dragFramesLeft = 0;
    bool _tapping = false;
    int _drags = 0, _taps = 0, _buttonsPressed = 0;
};

}  // namespace Velmora::Game
