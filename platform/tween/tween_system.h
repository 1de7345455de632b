#pragma once
// The game's tweens: creation helpers, the pools behind them and their update.
//
// Sections: construction and capacity · value tweens · transform tweens · delayed calls
// and sequences · kill by target · update · internals used by the handles.
//
// Rules:
// - One system per Application; it updates in FrameStage::Tweens on the clock's scaled
//   time (real time for tweens marked SetUpdate(true), and for every delayed call).
// - Every value tween, delayed call and sequence names what it belongs to (a TweenTarget:
//   an object, a Ref, or NoTarget said out loud); a transform tween belongs to its
//   transform. Once that object (or the transform a tween writes) is destroyed the tween
//   never applies again and none of its callbacks run, whatever drives it: the update,
//   Complete, Kill with complete, Goto or Restart. A sequence's callbacks and items stop
//   with the sequence's target. A tween killed from a callback stops at once; its slot is
//   recycled after the update loop.
// - The start value is read when the tween starts (after its delay; inside a sequence,
//   when the sequence reaches it). Relative tweens end at start + the given value.
#include "platform/math/color.h"
#include "platform/math/math.h"
#include "platform/scene/event.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"
#include "platform/tween/sequence.h"
#include "platform/tween/tween_handle.h"
#include "platform/tween/tween_record.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Velmora::Platform {

class Application;

struct NoTargetTag {
    explicit constexpr NoTargetTag(int) {}
};
// For a tween that belongs to no object: nothing stops it but its end or a kill.
inline constexpr NoTargetTag NoTarget{0};

// What a tween, delayed call or sequence belongs to; it dies with that object.
class TweenTarget {
public:
    TweenTarget(NoTargetTag) {}
    TweenTarget(const Object& target) : _ref(const_cast<Object*>(&target)) {}
    TweenTarget(const Object* target);  // not null
    template <typename T>
    TweenTarget(const Ref<T>& target) : _ref(target) {
        if (target.IsUnset()) ThrowUnset();
    }
    const Ref<Object>& Get() const { return _ref; }

private:
    [[noreturn]] static void ThrowUnset();
    Ref<Object> _ref;
};

class TweenSystem {
public:
    static constexpr int DefaultTweenCapacity = 1024;
    static constexpr int DefaultSequenceCapacity = 512;

    // Standalone: the owner calls Update itself (tests, tools).
    TweenSystem();
    // Updates itself in the application's tween stage. The application must outlive it.
    explicit TweenSystem(Application& app);
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // Pools grow past these when needed; reserving enough keeps play allocation-free.
    void SetCapacity(int tweens, int sequences);

    // --- Value tweens: the setter is called with the new value on every update, for as
    // long as `target` lives.
    TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
                   TweenTarget target);
    TweenHandle To(std::function<Vector2()> getter, std::function<void(const Vector2&)> setter, const Vector2& end,
                   float duration, TweenTarget target);
    TweenHandle To(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, const Vector3& end,
                   float duration, TweenTarget target);
    TweenHandle To(std::function<Color()> getter, std::function<void(const Color&)> setter, const Color& end,
                   float duration, TweenTarget target);
    TweenHandle Float(float from, float to, float duration, std::function<void(float)> setter, TweenTarget target);
    TweenHandle Color(std::function<Platform::Color()> getter, std::function<void(const Platform::Color&)> setter,
                      const Platform::Color& end, float duration, TweenTarget target);
    // Alpha only; the colour channels are whatever the colour holds at each update.
    TweenHandle Fade(std::function<Platform::Color()> getter, std::function<void(const Platform::Color&)> setter,
                     float alpha, float duration, TweenTarget target);

    // --- Transform tweens: the transform is the target unless another is set, and the
    // tween dies with it.
    TweenHandle Move(Transform& t, const Vector3& end, float duration);
    TweenHandle MoveLocal(Transform& t, const Vector3& end, float duration);
    TweenHandle MoveX(Transform& t, float end, float duration) { return MoveAxis(t, 0, false, end, duration); }
    TweenHandle MoveY(Transform& t, float end, float duration) { return MoveAxis(t, 1, false, end, duration); }
    TweenHandle MoveZ(Transform& t, float end, float duration) { return MoveAxis(t, 2, false, end, duration); }
    TweenHandle MoveLocalX(Transform& t, float end, float duration) { return MoveAxis(t, 0, true, end, duration); }
    TweenHandle MoveLocalY(Transform& t, float end, float duration) { return MoveAxis(t, 1, true, end, duration); }
    TweenHandle MoveLocalZ(Transform& t, float end, float duration) { return MoveAxis(t, 2, true, end, duration); }
    TweenHandle Scale(Transform& t, const Vector3& end, float duration);
    TweenHandle Scale(Transform& t, float end, float duration) { return Scale(t, Vector3{end, end, end}, duration); }
    // Euler degrees; world rotation for Rotate, local for RotateLocal.
    TweenHandle Rotate(Transform& t, const Vector3& euler, float duration, RotateMode mode = RotateMode::Shortest);
    TweenHandle RotateLocal(Transform& t, const Vector3& euler, float duration,
                            RotateMode mode = RotateMode::Shortest);
    // Turns by `euler` about the object's own axis (always relative).
    TweenHandle RotateAroundLocalAxis(Transform& t, const Vector3& euler, float duration) {
        return RotateLocal(t, euler, duration, RotateMode::LocalAxisAdd);
    }
    // A straight move with `hops` hops of `height` on top (world position).
    TweenHandle Jump(Transform& t, const Vector3& end, float height, int hops, float duration);
    TweenHandle JumpLocal(Transform& t, const Vector3& end, float height, int hops, float duration);
    // Through `points` from where the transform is, at constant speed (world position).
    TweenHandle Path(Transform& t, std::vector<Vector3> points, float duration, int subdivisions = 10);
    TweenHandle PathLocal(Transform& t, std::vector<Vector3> points, float duration, int subdivisions = 10);

    // --- Delayed calls (real time) and sequences.
    TweenHandle DelayedCall(float seconds, std::function<void()> callback, TweenTarget target);
    Platform::Sequence Sequence(TweenTarget target);

    // --- Kill every tween and sequence whose target is `target` (for a game object, its
    // transform's too). Returns how many.
    int Kill(const Object* target, bool complete = false);
    int Kill(const Object& target, bool complete = false) { return Kill(&target, complete); }
    template <typename T>
    int Kill(const Ref<T>& target, bool complete = false) {
        return target ? Kill(static_cast<const Object*>(target.Get()), complete) : KillByLife(target.Identity(), nullptr, complete);
    }
    void KillAll(bool complete = false);
    // For a game object, its transform's tweens count too.
    bool IsTweening(const Object& target) const;
    int ActiveCount() const;  // tweens and sequences that run on their own, alive

    // --- One update: scaled and real seconds since the last.
    void Update(float scaledDelta, float realDelta);

private:
    template <typename> friend class TweenControls;
    friend class Platform::Sequence;

    template <typename T>
    class Pool;
    struct Entry {
        uint32_t index;
        bool sequence;
    };
    // The hot copy of a plain tween (a named ease, no update callback, not in a sequence,
    // started, playing) beside its slot, in one contiguous array: its update reads this
    // and writes through the float setter or the record's track, and touches nothing else
    // of the record. It is filled after an update of the record and dropped, with its
    // elapsed time written back, whenever anything else reaches the record (TweenAt), so
    // the record is what every other path reads and writes.
    struct FastTween {
        using TrackWrite = void (*)(void* track, float eased, int increments);
        double elapsed = 0;
        double inverse = 0;  // 1 / duration
        const std::function<void(float)>* setter = nullptr;  // a float track's
        void* track = nullptr;                               // any other track, with how to write it
        TrackWrite write = nullptr;
        const Detail::LifeToken* lives[2] = {nullptr, nullptr};  // target and guard, when set
        EaseFunction ease = nullptr;
        float duration = 0;
        float delay = 0;
        float start = 0;
        float end = 0;
        float overshoot = 0;
        int32_t loops = 1;
        LoopType loopType = LoopType::Restart;
        bool realTime = false;
        bool fast = false;
    };

    TweenHandle MoveAxis(Transform& t, int axis, bool local, float end, float duration);
    template <typename T>
    TweenHandle MakeValue(std::function<T()> getter, std::function<void(const T&)> setter, const T& end,
                          float duration, const TweenTarget& target);
    TweenHandle MakeTween(float duration, Detail::Track&& track, const TweenTarget& target);
    TweenHandle MakeTransformTween(Transform& t, float duration, Detail::Track&& track);

    Detail::TweenState* StateOf(TweenId id);
    Detail::TweenRecord* TweenOf(TweenId id);
    Detail::SequenceRecord* SequenceOf(TweenId id);
    Detail::TweenRecord& TweenAt(uint32_t index);  // drops the slot's hot copy first
    void SyncFast(uint32_t index);
    void RefreshFast(uint32_t index);
    bool StepFast(FastTween& f, float scaledDelta, float realDelta);  // false: the record plays it
    Detail::SequenceRecord& SequenceAt(uint32_t index);

    // Handle operations.
    void KillId(TweenId id, bool complete);
    void CompleteId(TweenId id);
    void RestartId(TweenId id);
    void GotoId(TweenId id, double seconds);
    void AddToSequence(TweenId sequence, Detail::SequenceItem item, const TweenHandle* tween, double placement);
    void PrependToSequence(TweenId sequence, double seconds);

    // Playback. Every write and every callback goes through these: a tween or sequence
    // whose target is gone is dropped (killed without callbacks) instead.
    bool DropIfGone(Detail::TweenState& state);
    void Call(Detail::TweenState& state, const std::function<void()>& callback);
    void AdvanceTween(Detail::TweenRecord& tw, double delta);
    bool ApplyTween(Detail::TweenRecord& tw, double position);  // position after the delay; false: dropped
    void AdvanceSequence(Detail::SequenceRecord& s, double delta);
    void RenderSequence(Detail::SequenceRecord& s, double position, bool fire);
    void MoveTimeline(Detail::SequenceRecord& s, double t, bool fire);
    void RewindSequence(Detail::SequenceRecord& s);
    double TimelineAt(const Detail::SequenceRecord& s, int pass, double within) const;
    void Finish(Detail::TweenState& state, bool runOnComplete);
    void KillState(Detail::TweenState& state, bool complete, bool runCallbacks, bool sequence, uint32_t index);
    int KillByLife(const void* life, const void* alsoLife, bool complete);
    void ReleaseTween(uint32_t index);
    void ReleaseSequence(uint32_t index);
    void Compact();
    void Enter() { ++_depth; }
    void Leave();

    std::unique_ptr<Pool<Detail::TweenRecord>> _tweens;
    std::unique_ptr<Pool<Detail::SequenceRecord>> _sequences;
    std::vector<Entry> _active;  // in creation order
    std::vector<FastTween> _fast;  // by tween slot
    Application* _app = nullptr;
    EventHandle _stageHandle = 0;
    int _depth = 0;
    bool _needsCompact = false;
};

}  // namespace Velmora::Platform
