/*
 * Turns queued raw touches into finger state and events once per input stage. Dispatch first
 * applies the whole queue, firing OnFingerDown as each touch is accepted, then sends the updates,
 * then the ups. Only after that are finished fingers erased and the previous positions moved
 * forward, so handlers still see this frame's delta and flags.
 */
#include "platform/input/finger_input.h"

#include "platform/app/application.h"
#include "platform/camera/screen.h"

#include <algorithm>

namespace Velmora::Platform {

FingerInput::FingerInput(Application& app, const Screen& screen) : _app(app), _screen(screen) {
    _queue.reserve(16);
    _dispatching.reserve(16);
    _fingers.reserve(10);
    _ignored.reserve(10);
    _stageHandle = app.Stage(FrameStage::Input).Add([this] { Dispatch(); });
}

// The stage callback captures this, so it must be removed before the object goes.
FingerInput::~FingerInput() { _app.Stage(FrameStage::Input).Remove(_stageHandle); }

void FingerInput::TouchBegan(int id, Vector2 position) { _queue.push_back({Kind::Began, id, position}); }
void FingerInput::TouchMoved(int id, Vector2 position) { _queue.push_back({Kind::Moved, id, position}); }
void FingerInput::TouchEnded(int id, Vector2 position) { _queue.push_back({Kind::Ended, id, position}); }

Finger* FingerInput::Find(int id) {
    // A finger that has already come up is skipped, so later events in the same queue that reuse
    // its id cannot alter it.
    for (auto& f : _fingers)
        if (f.Index == id && !f.Up) return &f;
    return nullptr;
}

bool FingerInput::IsIgnored(int id) const { return std::find(_ignored.begin(), _ignored.end(), id) != _ignored.end(); }

void FingerInput::Dispatch() {
    // Touches fed by a handler below wait for the next frame.
    _dispatching.swap(_queue);
    _queue.clear();
    const float dt = _app.GetClock().UnscaledDeltaTime();
    // Ageing runs before the queue is applied, so a new finger has Age 0 in its first update.
    for (auto& f : _fingers) f.Age += dt;

    for (const Raw& raw : _dispatching) {
        switch (raw.kind) {
            case Kind::Began: {
                if (Find(raw.id) || IsIgnored(raw.id)) break;  // a repeated began changes nothing
                if (!_multiTouch && !_fingers.empty()) {
                    // Remembering the id drops the touch's later moves too, even if multi-touch is
                    // switched on while it is still held.
                    _ignored.push_back(raw.id);
                    break;
                }
                Finger f;
                f.Index = raw.id;
                f.ScreenPosition = f.LastScreenPosition = f.StartScreenPosition = raw.position;
                f.Down = true;
                f.Dpi = _screen.Dpi();
                f.StartedOverGui = _guiHitTest ? _guiHitTest(raw.position) : false;
                _fingers.push_back(f);
                _pointer = raw.position;
                OnFingerDown.Invoke(_fingers.back());
                break;
            }
            case Kind::Moved:
            case Kind::Ended: {
                if (IsIgnored(raw.id)) {
                    // The end releases the id, so a later touch with the same id can be accepted.
                    if (raw.kind == Kind::Ended) std::erase(_ignored, raw.id);
                    break;
                }
                Finger* f = Find(raw.id);
                if (!f) break;
                // Several moves in one frame merge into one update: from x 10, moves to 14 and 20
                // give a single delta of 10, because LastScreenPosition stays put until the end of
                // Dispatch.
                f->ScreenPosition = raw.position;
                _pointer = raw.position;
                // Only marked here; the finger must stay in the list to get its last update and
                // its OnFingerUp.
                if (raw.kind == Kind::Ended) f->Up = true;
                break;
            }
        }
    }
    _dispatching.clear();

    // Index loops: a handler may not add fingers, but the vector must not be walked by
    // reference across a call that could (Dispatch is not re-entrant).
    for (size_t i = 0; i < _fingers.size(); ++i) {
        _fingers[i].Dpi = _screen.Dpi();
        OnFingerUpdate.Invoke(_fingers[i]);
    }
    for (size_t i = 0; i < _fingers.size(); ++i)
        if (_fingers[i].Up) OnFingerUp.Invoke(_fingers[i]);
    std::erase_if(_fingers, [](const Finger& f) { return f.Up; });
    for (auto& f : _fingers) {
        f.LastScreenPosition = f.ScreenPosition;
        f.Down = false;
    }
}

}  // namespace Velmora::Platform
