#pragma once
// What both tween and sequence handles offer: state queries, settings and playback.
// A handle names a pool slot and its generation; once the tween is killed and its slot
// recycled the handle reads inactive and every call on it does nothing.
#include "platform/scene/ref.h"
#include "platform/tween/ease_curve.h"
#include "platform/tween/tween_record.h"

#include <cstdint>
#include <functional>

namespace Velmora::Platform {

class TweenSystem;

struct TweenId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: never set
    bool sequence = false;
};

template <typename Self>
class TweenControls {
public:
    bool IsActive() const;   // alive: not killed (a completed tween with auto-kill off stays active)
    bool IsPlaying() const;  // active, started or waiting on its delay, not paused, not complete
    bool IsComplete() const;
    // Seconds of one loop, or of all loops (-1 for infinite loops).
    float Duration(bool includeLoops = true) const;
    float Elapsed() const;  // delay included

    Self& SetEase(Ease ease, float overshoot = DefaultBackOvershoot);
    Self& SetEase(EaseCurve curve);
    Self& SetEase(std::function<float(float)> function);
    Self& SetEase(EaseCurve::Callback callback, void* context);
    // Count 0 means 1; -1 loops forever.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    Self& SetDelay(float seconds);
    Self& SetRelative(bool relative = true);
    Self& SetAutoKill(bool autoKill);
    // True: runs on real time, unaffected by the time scale.
    Self& SetUpdate(bool realTime);
    Self& SetTarget(Ref<Object> target);
    Self& OnUpdate(std::function<void()> callback);
    Self& OnComplete(std::function<void()> callback);
    Self& OnKill(std::function<void()> callback);

    // Stops it now; with complete, first jumps to the end and runs on-complete.
    void Kill(bool complete = false);
    void Pause();
    void Play();
    void Restart();
    void Complete();
    // Jumps to `seconds` after the delay without running callbacks.
    void Goto(float seconds);

    TweenId Id() const { return _id; }
    TweenSystem* System() const { return _system; }

protected:
    TweenControls() = default;
    TweenControls(TweenSystem* system, TweenId id) : _system(system), _id(id) {}
    Detail::TweenState* State() const;
    Self& Me() { return static_cast<Self&>(*this); }

    TweenSystem* _system = nullptr;
    TweenId _id{};
};

}  // namespace Velmora::Platform
