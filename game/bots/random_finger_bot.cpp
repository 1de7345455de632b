/*
 * Plays as a random finger, one action at a time: a tap takes two frames, a drag three or more,
 * and a new action is drawn only when neither is running. The draws share one seeded source, so
 * adding, removing or reordering one changes everything that follows for the same seed.
 */
#include "game/bots/random_finger_bot.h"

#include "platform/camera/screen.h"
#include "platform/input/finger_input.h"
#include "platform/scene/scene_system.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_hit_tester.h"

#include <algorithm>
#include <vector>

namespace Velmora::Game {

namespace {
constexpr int FingerId = 1;
constexpr float DragChance = 0.04f;  // per frame with the finger up: a drag every half second or so
constexpr float TapChance = 0.02f;
constexpr int LongestDragFrames = 120;
constexpr float FastestDragPixelsPerFrame = 25;
}  // namespace

RandomFingerBot::RandomFingerBot(uint64_t seed, const Platform::SceneSystem& scenes, const Platform::Screen& screen,
                                 const Platform::UiHitTester& ui)
    : _scenes(scenes), _screen(screen), _ui(ui), _random(seed) {}

Platform::Vector2 RandomFingerBot::RandomPoint() {
    // Braces evaluate left to right, so x is always drawn before y.
    return {_random.Range(0.0f, static_cast<float>(_screen.Width() - 1)),
            _random.Range(0.0f, static_cast<float>(_screen.Height() - 1))};
}

Platform::Vector2 RandomFingerBot::RandomButtonPoint() {
    std::vector<Platform::Button*> buttons;
    _scenes.FindObjectsOfType(buttons);
    std::vector<Platform::Vector2> centres;
    for (Platform::Button* button : buttons) {
        if (!button->Interactable()) continue;
        if (const auto* rect = button->GetGameObject().GetComponent<Platform::RectTransform>())
            centres.push_back(rect->ScreenRect(_screen).Center());
    }
    // With no interactable button that has a rectangle, the tap goes to any point on the screen.
    if (centres.empty()) return RandomPoint();
    return centres[static_cast<size_t>(_random.Range(0, static_cast<int>(centres.size())))];
}

void RandomFingerBot::Frame(GameSceneMediator*, Platform::FingerInput& input) {
    // Second frame of a tap: the finger lifts and the point is clicked. Only a click that ClickAt
    // confirms is counted, so _buttonsPressed cannot exceed _taps.
    if (_tapping) {
        input.TouchEnded(FingerId, _point);
        if (_ui.ClickAt(_point)) ++_buttonsPressed;
        _tapping = false;
        return;
    }
    if (_dragFramesLeft > 0) {
        _point.x = std::clamp(_point.x + _velocity + _random.Range(-3.0f, 3.0f), 0.0f,
                              static_cast<float>(_screen.Width() - 1));
        if (_random.Range(0.0f, 1.0f) < 0.05f) _velocity = -_velocity;  // the finger turns back
        if (--_dragFramesLeft > 0)
            input.TouchMoved(FingerId, _point);
        else
            input.TouchEnded(FingerId, _point);
        return;
    }
    // One draw decides between the two: below 0.04 a drag, from there to 0.06 a tap, otherwise the
    // finger stays up.
    const float draw = _random.Range(0.0f, 1.0f);
    if (draw < DragChance) {
        _point = RandomPoint();
        _velocity = _random.Range(-FastestDragPixelsPerFrame, FastestDragPixelsPerFrame);
        // Gives 2 to 120, as the upper bound is exclusive. With 2, the next frame moves and the
        // one after lifts, so a drag moves at least once before it ends.
        _dragFramesLeft = _random.Range(2, LongestDragFrames + 1);
        input.TouchBegan(FingerId, _point);
        ++_drags;
    } else if (draw < DragChance + TapChance) {
        _point = _random.Range(0, 2) == 0 ? RandomButtonPoint() : RandomPoint();
        input.TouchBegan(FingerId, _point);
        _tapping = true;
        ++_taps;
    }
}

}  // namespace Velmora::Game
