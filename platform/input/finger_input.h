#pragma once
// Finger events for the game, one finger only unless multi-touch is switched on.
// Front ends (and tests, and the headless runner) feed raw touches at any time; they are
// queued and dispatched at the frame's input stage, before the update:
//   OnFingerDown once, then OnFingerUpdate every frame while the finger is down —
//   including the frame it went down and the frame it came up — then OnFingerUp.
// With multi-touch off a touch that begins while another finger is down is ignored for
// its whole life. Handlers get the finger by const reference; it is only valid during
// the call.
#include "platform/input/finger.h"
#include "platform/scene/event.h"

#include <functional>
#include <vector>

namespace Velmora::Platform {

class Application;
class Screen;

class FingerInput {
public:
    // Both must outlive the input; the screen gives the dpi for the scaled delta.
    FingerInput(Application& app, const Screen& screen);
    ~FingerInput();
    FingerInput(const FingerInput&) = delete;
    FingerInput& operator=(const FingerInput&) = delete;

    Event<const Finger&> OnFingerDown;
    Event<const Finger&> OnFingerUpdate;
    Event<const Finger&> OnFingerUp;

    // Raw touches from the front end.
    void TouchBegan(int id, Vector2 position);
    void TouchMoved(int id, Vector2 position);
    void TouchEnded(int id, Vector2 position);

    // "Is this screen point over interactive UI?", asked once when a finger goes down.
    void SetGuiHitTest(std::function<bool(Vector2)> hitTest) { _guiHitTest = std::move(hitTest); }

    bool MultiTouch() const { return _multiTouch; }
    void SetMultiTouch(bool enabled) { _multiTouch = enabled; }

    int FingerCount() const { return static_cast<int>(_fingers.size()); }
    // The last position any accepted touch reported (the pointer for screen ray casts).
    Vector2 PointerPosition() const { return _pointer; }

    // The input stage's work; the application calls it every frame.
    void Dispatch();

private:
    enum class Kind { Began, Moved, Ended };
    struct Raw {
        Kind kind;
        int id;
        Vector2 position;
    };
    Finger* Find(int id);
    bool IsIgnored(int id) const;

    Application& _app;
    const Screen& _screen;
    EventHandle _stageHandle = 0;
    std::function<bool(Vector2)> _guiHitTest;
    std::vector<Raw> _queue;
    std::vector<Raw> _dispatching;
    std::vector<Finger> _fingers;
    std::vector<int> _ignored;
    Vector2 _pointer{0, 0};
    bool _multiTouch = false;
};

}  // namespace Velmora::Platform
