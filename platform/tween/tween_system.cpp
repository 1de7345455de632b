/*
 * Plays tweens and sequences from pooled slots, advancing them by each frame's scaled or real time
 * until they end or are killed. Update walks one list of active entries: a plain tween that has
 * started steps on a compact hot copy, while starts, ends, sequences and special cases go through
 * the full record. TweenAt drops the hot copy first, so the record's elapsed time is current.
 * Killing marks a record and changes its generation; Compact frees the slot once the outermost
 * Enter and Leave pair closes, so callbacks may kill or create tweens mid-loop. A sequence's
 * timeline drives the tweens added to it.
 */
#include "platform/tween/tween_system.h"

#include "platform/app/application.h"
#include "platform/scene/game_object.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace Velmora::Platform {

using Detail::SequenceItem;
using Detail::SequenceRecord;
using Detail::TweenRecord;
using Detail::TweenState;

namespace {
// Float frame times that should land on an end exactly can fall short by rounding;
// this keeps such an end from slipping to the next frame.
constexpr double EndTolerance = 1e-5;
// 8 bits give 256 slots a chunk; a power of two lets the lookup split an index with a shift and a
// mask.
constexpr uint32_t ChunkBits = 8;
constexpr uint32_t ChunkSize = 1u << ChunkBits;
// How many list entries ahead of the current one Update asks the processor to load.
constexpr size_t PrefetchAhead = 6;
}  // namespace

// Slots live in fixed chunks, so a record's address survives the pool's growth (a
// callback may create tweens while a record of the running loop is in use).
template <typename T>
class TweenSystem::Pool {
public:
    // Slot 300 is chunk 1 (300 >> 8), place 44 (300 & 255). There is no range check: the index
    // must be below Size().
    T& operator[](uint32_t i) { return _chunks[i >> ChunkBits][i & (ChunkSize - 1)]; }
    // Counts slots, free ones included, not records in use.
    uint32_t Size() const { return static_cast<uint32_t>(_chunks.size()) * ChunkSize; }

    // Grows by whole chunks and never shrinks: asking an empty pool for 300 gives 512 slots.
    void Reserve(uint32_t count) {
        while (Size() < count) Grow();
    }
    // Hands out the slot as it stands; the creating code relies on the release functions having
    // reset the record to its defaults.
    uint32_t Acquire() {
        if (_free.empty()) Grow();
        const uint32_t i = _free.back();
        _free.pop_back();
        return i;
    }
    // The slot released last is the next one handed out. The caller must have reset the record,
    // and changed its generation, before giving it back.
    void Release(uint32_t i) { _free.push_back(i); }

private:
    // The base is taken before the chunk is added, so it is the index of the new chunk's first
    // slot. The free list gets room for all slots here, which means Release does not have to
    // allocate later.
    void Grow() {
        const uint32_t base = Size();
        _chunks.push_back(std::make_unique<T[]>(ChunkSize));
        _free.reserve(Size());
        // Lowest slots first out, so a fresh pool hands out slots in order.
        for (uint32_t i = ChunkSize; i-- > 0;) _free.push_back(base + i);
    }
    // This vector may move when it grows, but it holds only pointers; the records stay where they
    // are.
    std::vector<std::unique_ptr<T[]>> _chunks;
    // Indices of free slots, used as a stack from the back.
    std::vector<uint32_t> _free;
};

// ---------------------------------------------------------------- targets

TweenTarget::TweenTarget(const Object* target) {
    // A null target is refused rather than taken as no target: TargetGone ignores an unset target,
    // so the tween would run on with nothing to end it.
    if (!target)
        throw std::invalid_argument("TweenSystem: a tween's target is null; pass Platform::NoTarget for a tween that "
                                    "belongs to no object");
    // The const is cast away just to build the reference; the playback code uses a target for its
    // identity and to see whether it is alive.
    _ref = Ref<Object>(const_cast<Object*>(target));
}

void TweenTarget::ThrowUnset() {
    throw std::invalid_argument("TweenSystem: a tween's target is an empty reference; pass Platform::NoTarget for a "
                                "tween that belongs to no object");
}

// ---------------------------------------------------------------- construction

TweenSystem::TweenSystem()
    : _tweens(std::make_unique<Pool<TweenRecord>>()), _sequences(std::make_unique<Pool<SequenceRecord>>()) {
    // Reserves up front, so that creating tweens in play need not grow the pools until these
    // counts are passed.
    SetCapacity(DefaultTweenCapacity, DefaultSequenceCapacity);
}

// Sets up the pools through the default constructor, then offers itself as an application service
// and joins the tween stage. The stage callback holds a raw pointer to this object, which is why
// the destructor has to remove it.
TweenSystem::TweenSystem(Application& app) : TweenSystem() {
    _app = &app;
    app.Provide(this);
    _stageHandle = app.Stage(FrameStage::Tweens).Add([this] {
        const Clock& clock = _app->GetClock();
        Update(clock.DeltaTime(), clock.UnscaledDeltaTime());
    });
}

// The service entry is cleared only if it still names this object, since another system may have
// been provided in the meantime. A system built without an application has nothing to undo.
TweenSystem::~TweenSystem() {
    if (_app) {
        _app->Stage(FrameStage::Tweens).Remove(_stageHandle);
        if (_app->Find<TweenSystem>() == this) _app->Provide<TweenSystem>(nullptr);
    }
}

// Raises the room and never lowers it. Negative counts must be stopped here, because the casts
// below would turn them into huge unsigned ones.
void TweenSystem::SetCapacity(int tweens, int sequences) {
    if (tweens < 0 || sequences < 0)
        throw std::invalid_argument("TweenSystem::SetCapacity: capacities must not be negative (got " +
                                    std::to_string(tweens) + ", " + std::to_string(sequences) + ")");
    _tweens->Reserve(static_cast<uint32_t>(tweens));
    _sequences->Reserve(static_cast<uint32_t>(sequences));
    _active.reserve(static_cast<size_t>(tweens) + static_cast<size_t>(sequences));
    // Hot copies are indexed by tween slot, so this array must be at least as long as the tween
    // pool.
    if (_fast.size() < _tweens->Size()) _fast.resize(_tweens->Size());
}

// ---------------------------------------------------------------- lookup

TweenRecord& TweenSystem::TweenAt(uint32_t index) {
    // While a hot copy runs, the record's elapsed time lags behind it. Going through here brings
    // the record up to date and sends the tween down the full path on its next step, so changes
    // made to the record take effect.
    SyncFast(index);
    return (*_tweens)[index];
}

// Ends the hot copy and returns its elapsed time, the one piece of progress StepFast keeps there.
// Code that reads a record straight from the pool skips this and must not rely on its elapsed
// time.
void TweenSystem::SyncFast(uint32_t index) {
    FastTween& f = _fast[index];
    if (!f.fast) return;
    f.fast = false;
    (*_tweens)[index].elapsed = f.elapsed;
}

namespace {
// One instance per track type gives the hot copy a plain function pointer, so a fast step needs no
// visit of the variant.
template <typename T>
void WriteTrack(void* track, float eased, int increments) {
    static_cast<T*>(track)->Apply(eased, increments);
}
}  // namespace

// Rebuilds the hot copy from the record after a full step, if the tween is simple enough for
// StepFast. Copied settings go stale when the record changes, so such changes have to come through
// TweenAt, which drops the copy.
void TweenSystem::RefreshFast(uint32_t index) {
    TweenRecord& tw = (*_tweens)[index];
    FastTween& f = _fast[index];
    f.fast = false;
    // It must have started, because Begin has to run before the track's values are copied. Nested
    // tweens are played by their sequence, and update callbacks, custom eases and tweens without a
    // track are handled by the full path alone.
    if (!tw.inUse || tw.killed || tw.paused || tw.completed || !tw.started || tw.sequence >= 0 || tw.onUpdate ||
        tw.ease.IsCustom() || std::holds_alternative<Detail::NoTrack>(tw.track))
        return;
    const auto* floatTrack = std::get_if<Detail::ValueTrack<float>>(&tw.track);
    if (floatTrack) {
        // Pointing into the record is allowed because pool records do not move when the pool
        // grows. Float tracks also copy their start and end, so a step need not touch the track.
        f.setter = &floatTrack->setter;
        f.start = floatTrack->start;
        f.end = floatTrack->end;
        f.track = nullptr;
        f.write = nullptr;
    } else {
        f.setter = nullptr;
        std::visit(
            [&f](auto& track) {
                using T = std::decay_t<decltype(track)>;
                f.track = &track;
                f.write = &WriteTrack<T>;
            },
            tw.track);
    }
    f.elapsed = tw.elapsed;
    // StepFast skips a null entry and takes a life whose object is null as gone.
    f.lives[0] = tw.target.LifeShared().get();
    f.lives[1] = tw.guard.LifeShared().get();
    f.ease = EaseFunctionOf(tw.ease.Named());
    f.overshoot = tw.ease.Overshoot();
    f.duration = tw.duration;
    // Left at 0 for a zero duration; StepFast tests the duration before using it.
    f.inverse = tw.duration > 0 ? 1.0 / tw.duration : 0.0;
    f.delay = tw.delay;
    f.loops = tw.loops;
    f.loopType = tw.loopType;
    f.realTime = tw.realTime;
    // Set last, once all the fields are filled. The flag was cleared at the top, so an early
    // return leaves the tween on the full path.
    f.fast = true;
}

// The same steps as AdvanceTween and ApplyTween take for such a tween, on the hot copy;
// its end, and a target or guard that is gone, are left to them.
inline bool TweenSystem::StepFast(FastTween& f, float scaledDelta, float realDelta) {
    // Each false return comes before the new elapsed time is stored. Update then takes the full
    // path, which adds the same delta itself, so the frame is counted once.
    if ((f.lives[0] && !f.lives[0]->object) || (f.lives[1] && !f.lives[1]->object)) return false;
    const double elapsed = f.elapsed + (f.realTime ? realDelta : scaledDelta);
    const double position = elapsed - f.delay;
    // Still in its delay: time passes, but nothing is written.
    if (position < -EndTolerance) {
        f.elapsed = elapsed;
        return true;
    }
    const double d = f.duration;
    // Infinite loops have no end to hand over. With a duration of 0.5 and 2 loops, a position of
    // 1.0, or up to the tolerance short of it, goes to AdvanceTween, which writes the exact end
    // and runs the callbacks.
    if (f.loops >= 0 && position >= d * f.loops - EndTolerance) return false;
    // A position just below zero, within the tolerance, counts as the start.
    const double at = std::max(0.0, position);
    float t = 1.0f;
    int pass = 0;
    if (d > 0) {
        // With a duration of 2, position 5 gives 2.5 loops: pass 2 (the third), halfway through.
        const double loopsIn = at * f.inverse;
        pass = static_cast<int>(loopsIn);
        t = static_cast<float>(std::min(loopsIn - pass, 1.0));
    }
    // An odd pass mirrors time, 0.25 becoming 0.75. The ease is applied afterwards, so the way
    // back follows the same curve in reverse.
    if (f.loopType == LoopType::Yoyo && (pass & 1)) t = 1.0f - t;
    const float eased = f.ease(t, f.overshoot);
    // Stored before the value is written: the setter may use this tween's own handle, and SyncFast
    // would then copy this elapsed time into the record.
    f.elapsed = elapsed;
    if (!f.setter) {
        // Last, as for the setter below: a track's setter may create tweens too.
        f.write(f.track, eased, f.loopType == LoopType::Incremental ? pass : 0);
        return true;
    }
    float v = Detail::Lerp(f.start, f.end, eased);
    // Each finished pass shifts the value by the full distance. From 0 to 10, halfway through pass
    // 2, it is 5 + 2 * 10 = 25.
    if (f.loopType == LoopType::Incremental && pass)
        v = Detail::Add(v, Detail::Scaled(Detail::Sub(f.end, f.start), static_cast<float>(pass)));
    // Last: the setter may create tweens, and the array may move under `f`.
    (*f.setter)(v);
    return true;
}

SequenceRecord& TweenSystem::SequenceAt(uint32_t index) { return (*_sequences)[index]; }

// Turns a handle's id into its record, or null if the id was never set, its index is out of range,
// or its slot has been killed or reused. Finding a tween goes through TweenAt, so a mere query
// drops the hot copy too.
TweenState* TweenSystem::StateOf(TweenId id) {
    if (id.generation == 0) return nullptr;
    TweenState* s = nullptr;
    if (id.sequence) {
        if (id.index < _sequences->Size()) s = &SequenceAt(id.index);
    } else if (id.index < _tweens->Size()) {
        s = &TweenAt(id.index);
    }
    // A kill changes the generation at once, while the slot is freed later; comparing generations
    // is what keeps an old handle off the slot's next owner.
    if (!s || !s->inUse || s->killed || s->generation != id.generation) return nullptr;
    return s;
}

// The cast is sound because the id's sequence flag also chose the pool that StateOf looked in.
TweenRecord* TweenSystem::TweenOf(TweenId id) {
    return id.sequence ? nullptr : static_cast<TweenRecord*>(StateOf(id));
}

SequenceRecord* TweenSystem::SequenceOf(TweenId id) {
    return id.sequence ? static_cast<SequenceRecord*>(StateOf(id)) : nullptr;
}

// ---------------------------------------------------------------- creation

TweenHandle TweenSystem::MakeTween(float duration, Detail::Track&& track, const TweenTarget& target) {
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // as well; infinity is caught by the second test.
    if (!(duration >= 0.0f) || !std::isfinite(duration))
        throw std::invalid_argument("TweenSystem: a tween's duration must be a finite number >= 0 (got " +
                                    std::to_string(duration) + ")");
    const uint32_t index = _tweens->Acquire();
    // Acquire may have grown the pool. The hot array must catch up before TweenAt, which indexes
    // it straight away.
    if (_fast.size() < _tweens->Size()) _fast.resize(_tweens->Size());
    // The slot comes back reset, so only fields that differ from the defaults are set.
    TweenRecord& tw = TweenAt(index);
    tw.inUse = true;
    tw.duration = duration;
    tw.track = std::move(track);
    tw.target = target.Get();
    // The tween has not begun yet: Begin runs when it is first applied, so its getter is not read
    // here.
    _active.push_back({index, false});
    return TweenHandle(this, TweenId{index, tw.generation, false});
}

TweenHandle TweenSystem::MakeTransformTween(Transform& t, float duration, Detail::Track&& track) {
    TweenHandle h = MakeTween(duration, std::move(track), TweenTarget(t));
    // Target and guard both start as the transform. The guard keeps that tie even if the target is
    // changed later; both are checked before a write, because the move and scale lambdas hold a
    // raw pointer to the transform.
    TweenAt(h.Id().index).guard = Ref<Object>(t);
    return h;
}

template <typename T>
TweenHandle TweenSystem::MakeValue(std::function<T()> getter, std::function<void(const T&)> setter, const T& end,
                                   float duration, const TweenTarget& target) {
    // Only the setter is checked here; callers that need a getter must check it themselves.
    if (!setter) throw std::invalid_argument("TweenSystem: a value tween needs a setter");
    Detail::ValueTrack<T> track;
    track.getter = std::move(getter);
    track.setter = std::move(setter);
    // The end is kept as the caller gave it. Whether it counts as relative is passed to Begin,
    // when the tween is first applied.
    track.given = end;
    return MakeTween(duration, Detail::Track(std::move(track)), target);
}

TweenHandle TweenSystem::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                            float duration, TweenTarget target) {
    // Without a getter the tween would have no source for its start value, as none is given here.
    if (!getter) throw std::invalid_argument("TweenSystem::To: a getter is needed (use Float to give the start)");
    if (!setter) throw std::invalid_argument("TweenSystem: a value tween needs a setter");
    Detail::ValueTrack<float> track;
    track.getter = std::move(getter);
    track.setter = std::move(setter);
    track.given = end;
    return MakeTween(duration, Detail::Track(std::move(track)), target);
}

TweenHandle TweenSystem::To(std::function<Vector2()> getter, std::function<void(const Vector2&)> setter,
                            const Vector2& end, float duration, TweenTarget target) {
    if (!getter) throw std::invalid_argument("TweenSystem::To: a getter is needed");
    return MakeValue<Vector2>(std::move(getter), std::move(setter), end, duration, target);
}

TweenHandle TweenSystem::To(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
                            const Vector3& end, float duration, TweenTarget target) {
    if (!getter) throw std::invalid_argument("TweenSystem::To: a getter is needed");
    return MakeValue<Vector3>(std::move(getter), std::move(setter), end, duration, target);
}

TweenHandle TweenSystem::To(std::function<Platform::Color()> getter,
                            std::function<void(const Platform::Color&)> setter, const Platform::Color& end,
                            float duration, TweenTarget target) {
    if (!getter) throw std::invalid_argument("TweenSystem::To: a getter is needed");
    return MakeValue<Platform::Color>(std::move(getter), std::move(setter), end, duration, target);
}

TweenHandle TweenSystem::Float(float from, float to, float duration, std::function<void(float)> setter,
                               TweenTarget target) {
    if (!setter) throw std::invalid_argument("TweenSystem::Float: a setter is needed");
    Detail::ValueTrack<float> track;
    // No getter is set: the start is given by the caller instead of being read on first play.
    track.setter = std::move(setter);
    track.start = from;
    track.given = to;
    return MakeTween(duration, Detail::Track(std::move(track)), target);
}

TweenHandle TweenSystem::Color(std::function<Platform::Color()> getter,
                               std::function<void(const Platform::Color&)> setter, const Platform::Color& end,
                               float duration, TweenTarget target) {
    // Checking the getter and the setter is left to the colour overload of To.
    return To(std::move(getter), std::move(setter), end, duration, std::move(target));
}

// Tweens alpha alone, as a plain float track, which lets it use the fast path.
TweenHandle TweenSystem::Fade(std::function<Platform::Color()> getter,
                              std::function<void(const Platform::Color&)> setter, float alpha, float duration,
                              TweenTarget target) {
    if (!getter || !setter) throw std::invalid_argument("TweenSystem::Fade: a colour getter and setter are needed");
    // Both lambdas need the getter, so they share one pair instead of each holding a copy.
    auto shared = std::make_shared<std::pair<std::function<Platform::Color()>,
                                             std::function<void(const Platform::Color&)>>>(std::move(getter),
                                                                                           std::move(setter));
    Detail::ValueTrack<float> track;
    track.getter = [shared] { return shared->first().a; };
    // The colour is read anew at each write, so changes made to red, green or blue while the fade
    // runs are kept.
    track.setter = [shared](const float& a) { shared->second(shared->first().WithAlpha(a)); };
    track.given = alpha;
    return MakeTween(duration, Detail::Track(std::move(track)), target);
}

TweenHandle TweenSystem::Move(Transform& t, const Vector3& end, float duration) {
    Detail::ValueTrack<Vector3> track;
    // The lambdas keep a plain pointer; the guard set in MakeTransformTween is what stops the
    // tween once the transform is gone.
    track.getter = [p = &t] { return p->Position(); };
    track.setter = [p = &t](const Vector3& v) { p->SetPosition(v); };
    track.given = end;
    return MakeTransformTween(t, duration, Detail::Track(std::move(track)));
}

TweenHandle TweenSystem::MoveLocal(Transform& t, const Vector3& end, float duration) {
    Detail::ValueTrack<Vector3> track;
    track.getter = [p = &t] { return p->LocalPosition(); };
    track.setter = [p = &t](const Vector3& v) { p->SetLocalPosition(v); };
    track.given = end;
    return MakeTransformTween(t, duration, Detail::Track(std::move(track)));
}

// Each write reads the whole position and replaces one component, so tweens on different axes of
// the same transform can run together. The axis indexes the vector directly and must be 0, 1 or 2.
TweenHandle TweenSystem::MoveAxis(Transform& t, int axis, bool local, float end, float duration) {
    Detail::ValueTrack<float> track;
    Transform* p = &t;
    if (local) {
        track.getter = [p, axis] { return p->LocalPosition()[axis]; };
        track.setter = [p, axis](const float& v) {
            Vector3 pos = p->LocalPosition();
            pos[axis] = v;
            p->SetLocalPosition(pos);
        };
    } else {
        track.getter = [p, axis] { return p->Position()[axis]; };
        track.setter = [p, axis](const float& v) {
            Vector3 pos = p->Position();
            pos[axis] = v;
            p->SetPosition(pos);
        };
    }
    track.given = end;
    return MakeTransformTween(t, duration, Detail::Track(std::move(track)));
}

TweenHandle TweenSystem::Scale(Transform& t, const Vector3& end, float duration) {
    Detail::ValueTrack<Vector3> track;
    track.getter = [p = &t] { return p->LocalScale(); };
    track.setter = [p = &t](const Vector3& v) { p->SetLocalScale(v); };
    track.given = end;
    return MakeTransformTween(t, duration, Detail::Track(std::move(track)));
}

// The track keeps a reference to the transform and the angles as given, in world space;
// RotateLocal differs only in the local flag.
TweenHandle TweenSystem::Rotate(Transform& t, const Vector3& euler, float duration, RotateMode mode) {
    Detail::RotationTrack track;
    track.transform = Ref<Transform>(t);
    track.mode = mode;
    track.local = false;
    track.given = euler;
    return MakeTransformTween(t, duration, Detail::Track(std::move(track)));
}

TweenHandle TweenSystem::RotateLocal(Transform& t, const Vector3& euler, float duration, RotateMode mode) {
    Detail::RotationTrack track;
    track.transform = Ref<Transform>(t);
    track.mode = mode;
    track.local = true;
    track.given = euler;
    return MakeTransformTween(t, duration, Detail::Track(std::move(track)));
}

static Detail::JumpTrack MakeJump(Transform& t, bool local, const Vector3& end, float height, int hops) {
    // A jump needs at least one hop; zero or fewer is refused before a slot is taken.
    if (hops < 1)
        throw std::invalid_argument("TweenSystem::Jump: hops must be at least 1 (got " + std::to_string(hops) + ")");
    Detail::JumpTrack track;
    track.transform = Ref<Transform>(t);
    track.local = local;
    track.given = end;
    track.height = height;
    track.hops = hops;
    return track;
}

TweenHandle TweenSystem::Jump(Transform& t, const Vector3& end, float height, int hops, float duration) {
    return MakeTransformTween(t, duration, Detail::Track(MakeJump(t, false, end, height, hops)));
}

TweenHandle TweenSystem::JumpLocal(Transform& t, const Vector3& end, float height, int hops, float duration) {
    return MakeTransformTween(t, duration, Detail::Track(MakeJump(t, true, end, height, hops)));
}

// The waypoints are moved into the track, and bad input throws before a slot is acquired.
static Detail::PathTrack MakePath(Transform& t, bool local, std::vector<Vector3>&& points, int subdivisions) {
    if (points.empty()) throw std::invalid_argument("TweenSystem::Path: at least one waypoint is needed");
    if (subdivisions < 1)
        throw std::invalid_argument("TweenSystem::Path: subdivisions must be at least 1 (got " +
                                    std::to_string(subdivisions) + ")");
    Detail::PathTrack track;
    track.transform = Ref<Transform>(t);
    track.local = local;
    track.subdivisions = subdivisions;
    track.waypoints = std::move(points);
    // Sized now so that starting the tween during play does not allocate.
    track.points.reserve(track.waypoints.size() + 1);
    // With 3 waypoints and 10 subdivisions this makes room for 4 points and 31 lengths.
    track.lengths.reserve(track.waypoints.size() * static_cast<size_t>(subdivisions) + 1);
    return track;
}

TweenHandle TweenSystem::Path(Transform& t, std::vector<Vector3> points, float duration, int subdivisions) {
    return MakeTransformTween(t, duration, Detail::Track(MakePath(t, false, std::move(points), subdivisions)));
}

TweenHandle TweenSystem::PathLocal(Transform& t, std::vector<Vector3> points, float duration, int subdivisions) {
    return MakeTransformTween(t, duration, Detail::Track(MakePath(t, true, std::move(points), subdivisions)));
}

// The wait is the tween's duration, not its delay, and the callback is its on-complete. Killing it
// early therefore drops the call, killing it with complete runs the call at once, and a target
// that is gone silences it. A negative time becomes 0 and fires on the tween's first update.
TweenHandle TweenSystem::DelayedCall(float seconds, std::function<void()> callback, TweenTarget target) {
    TweenHandle h = MakeTween(std::max(0.0f, seconds), Detail::Track(Detail::NoTrack{}), target);
    TweenRecord& tw = TweenAt(h.Id().index);
    // Counts real time, so the call comes on time whatever the time scale is.
    tw.realTime = true;
    tw.ease = EaseCurve(Ease::Linear);
    tw.onComplete = std::move(callback);
    return h;
}

Platform::Sequence TweenSystem::Sequence(TweenTarget target) {
    const uint32_t index = _sequences->Acquire();
    SequenceRecord& s = SequenceAt(index);
    s.inUse = true;
    // Linear by default, so the timeline runs at an even pace and the inner tweens' own eases are
    // not warped a second time.
    s.ease = EaseCurve(Ease::Linear);
    s.target = target.Get();
    _active.push_back({index, true});
    return Platform::Sequence(this, TweenId{index, s.generation, true});
}

// ---------------------------------------------------------------- sequence building

void TweenSystem::AddToSequence(TweenId id, SequenceItem item, const TweenHandle* tween, double placement) {
    // All checks come before the first change, so a refused item leaves both the sequence and the
    // tween as they were.
    SequenceRecord* s = SequenceOf(id);
    if (!s) throw std::logic_error("Sequence: adding to a sequence that is no longer active");
    // MoveTimeline holds references into the item list while callbacks run; refusing additions
    // after the start keeps that list from moving.
    if (s->started) throw std::logic_error("Sequence: items can only be added before the sequence starts playing");
    if (placement < 0) throw std::invalid_argument("Sequence: an item cannot be placed before the start");
    if (tween) {
        TweenRecord* tw = TweenOf(tween->Id());
        if (!tw) throw std::invalid_argument("Sequence: the tween to add is not active (killed or never created)");
        if (tw->sequence >= 0) throw std::invalid_argument("Sequence: the tween is already in a sequence");
        // An endless tween would give the item, and the timeline with it, no finite length.
        if (tw->loops < 0) throw std::invalid_argument("Sequence: a tween with infinite loops cannot be nested");
        if (tw->started) throw std::invalid_argument("Sequence: the tween has already started on its own");
        // From here on the tween counts as nested. Its list entry remains until the next
        // compaction, so loops over the active list must test for this.
        tw->sequence = static_cast<int32_t>(id.index);
        item.tween = tween->Id().index;
        // Placed at 1 with a delay of 0.5, a duration of 2 and 3 loops, the item starts at 1.5,
        // lasts 6 and ends at 7.5. Delay, duration and loops are read once, here, so they should
        // be set before the tween is added.
        item.start = placement + tw->delay;
        item.length = static_cast<double>(tw->duration) * tw->loops;
        // It leaves the update list (at the next compaction): the sequence plays it now.
        _needsCompact = true;
    } else {
        item.start = placement;
    }
    // Kept without the tween's delay, so a joined item lines up with the placement and then adds
    // its own delay.
    s->lastPlacement = placement;
    // An inserted item may end before the current end, so the duration grows only when it reaches
    // further.
    s->duration = std::max(s->duration, item.start + item.length);
    // Items stay in the order they were added, not sorted by start time; MoveTimeline plays them
    // in that order.
    s->items.push_back(std::move(item));
}

// Shifts the last placement along with the items, so a Join after this still lines up with the
// same item.
void TweenSystem::PrependToSequence(TweenId id, double seconds) {
    SequenceRecord* s = SequenceOf(id);
    if (!s) throw std::logic_error("Sequence: prepending to a sequence that is no longer active");
    if (s->started) throw std::logic_error("Sequence: items can only be added before the sequence starts playing");
    for (SequenceItem& it : s->items) it.start += seconds;
    s->lastPlacement += seconds;
    s->duration += seconds;
}

// ---------------------------------------------------------------- playback

bool TweenSystem::DropIfGone(TweenState& st) {
    // Kills silently when the target or guard is gone: neither on-complete nor on-kill runs. It
    // returns true even if the state was already killed, telling the caller to stop. The record
    // stays readable until Compact frees it.
    if (!st.TargetGone()) return false;
    if (!st.killed) {
        st.killed = true;
        // Generation 0 means a handle that was never set, so wrapping round skips it.
        if (++st.generation == 0) st.generation = 1;
        _needsCompact = true;
    }
    return true;
}

// The target is checked again just before the call, since the setter or callback that ran last may
// have destroyed it. The callback may in turn kill this state, so callers test killed afterwards.
void TweenSystem::Call(TweenState& st, const std::function<void()>& callback) {
    if (callback && !DropIfGone(st)) callback();
}

bool TweenSystem::ApplyTween(TweenRecord& tw, double position) {
    // Writes the value for a position counted from the end of the delay. It returns false, with
    // nothing written, when the target or guard is gone.
    if (DropIfGone(tw)) return false;
    // The start is taken at the first write, not at creation, so a tween that waited picks up from
    // the value its property has by then.
    if (!tw.started) {
        tw.started = true;
        std::visit([&](auto& track) { track.Begin(tw.relative); }, tw.track);
    }
    const double d = tw.duration;
    // A zero duration keeps this and goes straight to its end value.
    float t = 1.0f;
    int pass = 0;
    if (d > 0) {
        const bool finite = tw.loops >= 0;
        // The end belongs to the last pass. With a duration of 2 and 3 loops, position 6 must be
        // pass 2 at its end; dividing would give pass 3 at its start. A yoyo of 2 loops thus ends
        // flipped, back at its start value.
        if (finite && position >= d * tw.loops) {
            pass = tw.loops - 1;
            t = 1.0f;
        } else {
            // Loops played, by the inverse of the duration (as the hot copies count them).
            const double loopsIn = std::max(0.0, position) * (1.0 / d);
            pass = static_cast<int>(loopsIn);
            t = static_cast<float>(std::min(loopsIn - pass, 1.0));
        }
    }
    if (tw.loopType == LoopType::Yoyo && (pass & 1)) t = 1.0f - t;
    const float eased = tw.ease.Evaluate(t);
    const int increments = tw.loopType == LoopType::Incremental ? pass : 0;
    std::visit([&](auto& track) { track.Apply(eased, increments); }, tw.track);
    return true;
}

void TweenSystem::Finish(TweenState& state, bool runOnComplete) {
    // Set before the callback, so that a restart or jump made inside it can clear the flag without
    // being overwritten.
    state.completed = true;
    if (runOnComplete) Call(state, state.onComplete);
}

// One full step, in a fixed order: write the value, run on-update, run on-complete, then kill if
// auto-kill is on. Each callback may kill the tween, so each is followed by a check.
void TweenSystem::AdvanceTween(TweenRecord& tw, double delta) {
    tw.elapsed += delta;
    const double position = tw.elapsed - tw.delay;
    if (position < -EndTolerance) return;
    // An infinite total makes the end test below false for endless loops.
    const double total = tw.loops < 0 ? std::numeric_limits<double>::infinity() : double(tw.duration) * tw.loops;
    // When done, the exact total is applied rather than the position, so the final value does not
    // depend on where the frame happened to land.
    const bool done = position >= total - EndTolerance;
    if (!ApplyTween(tw, done ? total : std::max(0.0, position))) return;
    if (tw.onUpdate) {
        Call(tw, tw.onUpdate);
        if (tw.killed) return;
    }
    if (!done) return;
    Finish(tw, true);
    if (tw.killed) return;
    // Already completed, so this asks for no second completion, just on-kill and the release. With
    // auto-kill off the tween stays, completed, and Update passes it over.
    if (tw.autoKill) KillState(tw, false, true, false, 0);
}

// Maps time within one pass to a place on the timeline through the sequence's own ease. With a
// linear ease and a duration of 4, time 1 gives 1, or 3 in an odd yoyo pass. An ease that leaves
// the 0 to 1 range can give a place outside the timeline; MoveTimeline clamps it for each tween.
double TweenSystem::TimelineAt(const SequenceRecord& s, int pass, double within) const {
    const double d = s.duration;
    if (d <= 0) return 0;
    float p = static_cast<float>(std::clamp(within / d, 0.0, 1.0));
    if (s.loopType == LoopType::Yoyo && (pass & 1)) p = 1.0f - p;
    return d * s.ease.Evaluate(p);
}

// Carries the timeline from its last position to t, running callbacks crossed on the way and
// writing each nested tween whose local time changed. With fire false the values still move, but
// callbacks do not run.
void TweenSystem::MoveTimeline(SequenceRecord& s, double t, bool fire) {
    const double previous = s.timeline;
    const bool forward = t >= previous;
    const int n = static_cast<int>(s.items.size());
    for (int k = 0; k < n; ++k) {
        // Going backwards, items are visited in reverse, so where two tweens write the same
        // property the one added first has the last word, as it should at an earlier time.
        SequenceItem& item = s.items[forward ? k : n - 1 - k];
        if (item.kind == SequenceItem::Kind::Interval) continue;
        // Every item belongs to the sequence's target too: an earlier item may have
        // destroyed it.
        if (DropIfGone(s)) return;
        if (item.kind == SequenceItem::Kind::Callback) {
            const double c = item.start;
            // The end reached counts and the one left does not, so a callback at 2 fires on the
            // move from 1.5 to 2 and not again from 2 to 2.5. The initial position of -1 is what
            // lets a callback at 0 fire.
            const bool crossed = forward ? (previous < c && c <= t) : (t <= c && c < previous);
            if (fire && crossed && item.callback) {
                item.callback();
                if (s.killed) return;
            }
            continue;
        }
        // A tween in a sequence never has a hot copy to drop.
        TweenRecord& tw = (*_tweens)[item.tween];
        // A nested tween killed through its handle is passed over; its slot is held until the
        // sequence is released.
        if (tw.killed) continue;
        // An item not reached yet must not begin, or it would read its start value too early. Once
        // touched, it is also written when t lies before it, which puts it back at its start.
        if (!item.touched && t < item.start) continue;
        const double local = std::clamp(t - item.start, 0.0, item.length);
        // A finished tween keeps the same local time and is not written again, leaving the
        // property free for a later item.
        if (item.touched && local == item.lastLocal) continue;
        item.touched = true;
        item.lastLocal = local;
        // What it writes is gone: it stops, the rest of the sequence plays on.
        if (!ApplyTween(tw, local)) continue;
        if (fire && tw.onUpdate) {
            Call(tw, tw.onUpdate);
            if (s.killed) return;
        }
        // Having left its end, it may complete again. Completion is reported only on the way
        // forward, and once per arrival.
        if (local < item.length) {
            tw.completed = false;
        } else if (forward && !tw.completed) {
            Finish(tw, fire);
            if (s.killed) return;
        }
    }
    s.timeline = t;
}

// Puts the values back to the start without callbacks, then returns to the state before the first
// move, so callbacks at 0 fire again.
void TweenSystem::RewindSequence(SequenceRecord& s) {
    if (s.timeline > 0) MoveTimeline(s, 0, false);
    s.pass = 0;
    s.timeline = -1;
}

// Brings the sequence to a position counted after its delay. The pass counter only moves forward
// here; to go back, the caller must use RewindSequence first.
void TweenSystem::RenderSequence(SequenceRecord& s, double position, bool fire) {
    if (!s.started) {
        s.started = true;
        s.pass = 0;
        s.timeline = -1;
    }
    const double d = s.duration;
    const int loops = d > 0 ? s.loops : 1;  // an empty timeline plays once
    const double total = loops < 0 ? std::numeric_limits<double>::infinity() : d * loops;
    const bool done = position >= total - EndTolerance;
    const double clipped = done ? total : std::max(0.0, position);
    // At the end the last pass is kept: with a duration of 2 and 3 loops, position 6 is pass 2 at
    // its end, not pass 3 at its start.
    const int targetPass = done ? loops - 1 : (d > 0 ? static_cast<int>(std::floor(clipped / d)) : 0);
    // A long frame plays each pass it runs over to its end, so their callbacks are not lost.
    // Jumping from pass 0 to position 2.5 with a duration of 1 finishes passes 0 and 1, then goes
    // halfway into pass 2.
    while (s.pass < targetPass) {
        MoveTimeline(s, TimelineAt(s, s.pass, d), fire);
        if (s.killed) return;
        ++s.pass;
        // A yoyo needs no rewind, since its next pass starts where this one ended.
        if (s.loopType != LoopType::Yoyo) {
            // A restart: everything goes back to its start, and callbacks at 0 fire again.
            MoveTimeline(s, 0, false);
            s.timeline = -1;
        }
    }
    const double within = d > 0 ? clipped - s.pass * d : 0;
    MoveTimeline(s, TimelineAt(s, s.pass, done ? d : within), fire);
}

// The sequence's counterpart of AdvanceTween, with the same order of callbacks and the same checks
// for a kill after each.
void TweenSystem::AdvanceSequence(SequenceRecord& s, double delta) {
    s.elapsed += delta;
    const double position = s.elapsed - s.delay;
    if (position < -EndTolerance) return;
    RenderSequence(s, position, true);
    if (s.killed) return;
    if (s.onUpdate) {
        Call(s, s.onUpdate);
        if (s.killed) return;
    }
    // Must match the loop count and tolerance in RenderSequence, so that both agree on the step
    // that ends the sequence.
    const int loops = s.duration > 0 ? s.loops : 1;
    if (loops < 0 || position < s.duration * loops - EndTolerance) return;
    Finish(s, true);
    if (s.killed) return;
    if (s.autoKill) KillState(s, false, true, true, 0);
}

// ---------------------------------------------------------------- kill and release

// A tween just added to a sequence keeps its entry until the next compaction.
static bool Nested(const TweenRecord& tw) { return tw.sequence >= 0; }

void TweenSystem::KillState(TweenState& state, bool complete, bool runCallbacks, bool sequence, uint32_t) {
    // Kills once, completing first if asked. Called outside an update, the closing Leave may free
    // the slot, so the caller must not use the state afterwards.
    if (state.killed) return;
    if (DropIfGone(state)) return;
    // Holds off compaction, so the record outlives the callbacks run below.
    Enter();
    if (complete && !state.completed) {
        if (sequence) {
            auto& s = static_cast<SequenceRecord&>(state);
            // Endless loops have no end to jump to, so completing one goes to the end of a single
            // loop.
            const int loops = s.loops < 0 ? 1 : std::max(1, s.loops);
            RenderSequence(s, s.duration * loops, true);
        } else {
            auto& tw = static_cast<TweenRecord&>(state);
            const int loops = tw.loops < 0 ? 1 : tw.loops;
            ApplyTween(tw, double(tw.duration) * loops);
        }
        if (!state.killed) Finish(state, true);
    }
    // On-complete may have killed it already; on-kill must not run a second time then.
    if (!state.killed) {
        // Marked, with its generation changed, before on-kill runs: handles already read inactive
        // inside that callback, and another kill from there does nothing.
        state.killed = true;
        ++state.generation;
        if (state.generation == 0) state.generation = 1;
        _needsCompact = true;
        if (runCallbacks && state.onKill && !state.TargetGone()) state.onKill();
    }
    Leave();
}

void TweenSystem::ReleaseTween(uint32_t index) {
    // TweenAt also drops the hot copy, so the slot's next tween cannot start with this one's.
    TweenRecord& tw = TweenAt(index);
    // Clearing the state resets the generation, so it is worked out first. A kill has already
    // raised it; a nested tween released alive with its sequence has not been, and is raised here
    // so old handles stop matching.
    const uint32_t generation = tw.generation + (tw.killed ? 0 : 1);
    // Lets go of whatever the track's getter and setter hold, instead of keeping it until the slot
    // is reused.
    tw.track = Detail::NoTrack{};
    static_cast<TweenState&>(tw) = TweenState{};
    tw.generation = generation == 0 ? 1 : generation;
    tw.duration = 0;
    tw.sequence = -1;
    _tweens->Release(index);
}

// The nested tweens go with their sequence, including those killed earlier, because their slots
// were held for it.
void TweenSystem::ReleaseSequence(uint32_t index) {
    SequenceRecord& s = SequenceAt(index);
    for (const SequenceItem& item : s.items)
        if (item.kind == SequenceItem::Kind::Tween) ReleaseTween(item.tween);
    const uint32_t generation = s.generation + (s.killed ? 0 : 1);
    static_cast<TweenState&>(s) = TweenState{};
    s.generation = generation == 0 ? 1 : generation;
    s.items.clear();  // keeps its capacity for the slot's next sequence
    s.duration = 0;
    s.lastPlacement = 0;
    s.pass = 0;
    s.timeline = -1;
    _sequences->Release(index);
}

void TweenSystem::Compact() {
    // Must run only with no loop over the active list open, since it moves entries and frees
    // slots. Both passes close gaps in place and keep the order.
    if (!_needsCompact) return;
    _needsCompact = false;
    // Tweens played by a sequence leave the list first: releasing their sequence below
    // resets them, after which they would pass for free-running tweens in a freed slot.
    size_t kept = 0;
    for (size_t i = 0; i < _active.size(); ++i) {
        const Entry e = _active[i];
        if (!e.sequence && (*_tweens)[e.index].sequence >= 0) continue;
        _active[kept++] = e;
    }
    _active.resize(kept);
    kept = 0;
    for (size_t i = 0; i < _active.size(); ++i) {
        const Entry e = _active[i];
        const bool killed = e.sequence ? SequenceAt(e.index).killed : (*_tweens)[e.index].killed;
        if (killed) {
            if (e.sequence)
                ReleaseSequence(e.index);
            else
                ReleaseTween(e.index);
        } else {
            _active[kept++] = e;
        }
    }
    _active.resize(kept);
}

void TweenSystem::Leave() {
    // Only the outermost Leave compacts. A kill from a callback inside Update just marks, so the
    // list indices and records in use there remain valid.
    if (--_depth == 0) Compact();
}

// Kills the free tweens and sequences whose target has either identity, and returns how many. Null
// never matches, so that tweens without a target are not swept up.
int TweenSystem::KillByLife(const void* life, const void* alsoLife, bool complete) {
    if (!life) return 0;
    Enter();
    int killed = 0;
    // The size is read on each turn, so a matching tween that a callback creates meanwhile is
    // killed too.
    for (size_t i = 0; i < _active.size(); ++i) {
        const Entry e = _active[i];
        TweenState& st = e.sequence ? static_cast<TweenState&>(SequenceAt(e.index))
                                    : static_cast<TweenState&>((*_tweens)[e.index]);
        // A nested tween is left to its sequence, which is matched by its own target.
        if (st.killed || (!e.sequence && Nested((*_tweens)[e.index]))) continue;
        const void* identity = st.target.Identity();
        if (identity != life && (!alsoLife || identity != alsoLife)) continue;
        // Done for matches alone, so the other tweens keep their hot copies.
        if (!e.sequence) SyncFast(e.index);
        KillState(st, complete, true, e.sequence, e.index);
        ++killed;
    }
    Leave();
    return killed;
}

// A game object's own tweens are mostly its transform's (moves, scales, turns).
static const void* TransformLifeOf(const Object& target) {
    // Killing by game object therefore also stops tweens made on its transform, which have the
    // transform as their target. Other kinds of object give null, which adds no second match.
    const auto* go = dynamic_cast<const GameObject*>(&target);
    return go ? go->GetTransform().Life().get() : nullptr;
}

int TweenSystem::Kill(const Object* target, bool complete) {
    return target ? KillByLife(target->Life().get(), TransformLifeOf(*target), complete) : 0;
}

void TweenSystem::KillAll(bool complete) {
    Enter();
    for (size_t i = 0; i < _active.size(); ++i) {
        const Entry e = _active[i];
        TweenState& st = e.sequence ? static_cast<TweenState&>(SequenceAt(e.index))
                                    : static_cast<TweenState&>(TweenAt(e.index));
        // Nested tweens are ended through their sequence. Entries already killed need no test, as
        // KillState returns at once for them.
        if (!e.sequence && Nested(TweenAt(e.index))) continue;
        KillState(st, complete, true, e.sequence, e.index);
    }
    Leave();
}

// Whatever is not killed counts, so a paused tween, or a completed one with auto-kill off, still
// gives true.
bool TweenSystem::IsTweening(const Object& target) const {
    const void* life = target.Life().get();
    const void* transformLife = TransformLifeOf(target);
    for (const Entry& e : _active) {
        const TweenState& st = e.sequence ? static_cast<const TweenState&>((*_sequences)[e.index])
                                          : static_cast<const TweenState&>((*_tweens)[e.index]);
        if (!e.sequence && Nested((*_tweens)[e.index])) continue;
        if (!st.killed && (st.target.Identity() == life || (transformLife && st.target.Identity() == transformLife)))
            return true;
    }
    return false;
}

// A sequence counts as one, whatever it holds. Killed entries can stay listed until compaction, so
// they are left out here.
int TweenSystem::ActiveCount() const {
    int n = 0;
    for (const Entry& e : _active) {
        if (e.sequence)
            n += (*_sequences)[e.index].killed ? 0 : 1;
        else
            n += ((*_tweens)[e.index].killed || Nested((*_tweens)[e.index])) ? 0 : 1;
    }
    return n;
}

// ---------------------------------------------------------------- handle operations

void TweenSystem::KillId(TweenId id, bool complete) {
    TweenState* st = StateOf(id);
    if (!st) return;
    // Marking is enough for a nested tween: MoveTimeline skips it from now on, and ReleaseSequence
    // frees the slot later. Freeing it here would let a new tween take a slot the timeline still
    // refers to.
    if (!id.sequence && TweenAt(id.index).sequence >= 0) {
        // Nested: it stops; the sequence still owns the slot.
        st->killed = true;
        ++st->generation;
        return;
    }
    KillState(*st, complete, true, id.sequence, id.index);
}

void TweenSystem::CompleteId(TweenId id) {
    TweenState* st = StateOf(id);
    if (!st || st->completed) return;
    // A nested tween's progress belongs to its sequence, so completing, jumping and restarting it
    // alone do nothing.
    if (!id.sequence && TweenAt(id.index).sequence >= 0) return;
    if (DropIfGone(*st)) return;
    // KillState does the jump, the on-complete and the kill in one go.
    if (st->autoKill) {
        KillState(*st, true, true, id.sequence, id.index);
        return;
    }
    // With auto-kill off, it jumps to the end and stays active, marked completed so that Update
    // leaves it alone.
    Enter();
    if (id.sequence) {
        auto& s = SequenceAt(id.index);
        RenderSequence(s, s.duration * (s.loops < 0 ? 1 : std::max(1, s.loops)), true);
    } else {
        auto& tw = TweenAt(id.index);
        ApplyTween(tw, double(tw.duration) * (tw.loops < 0 ? 1 : tw.loops));
    }
    if (!st->killed) Finish(*st, true);
    Leave();
}

void TweenSystem::GotoId(TweenId id, double seconds) {
    TweenState* st = StateOf(id);
    if (!st) return;
    if (!id.sequence && TweenAt(id.index).sequence >= 0) return;
    if (DropIfGone(*st)) return;
    Enter();
    seconds = std::max(0.0, seconds);
    // Elapsed time includes the delay, so a jump passes over whatever was left of it. Clearing
    // completed lets later updates carry it on to its end again.
    st->elapsed = st->delay + seconds;
    st->completed = false;
    if (id.sequence) {
        auto& s = SequenceAt(id.index);
        // RenderSequence only moves passes forward, so a jump always starts again from the
        // beginning, silently.
        if (s.started) RewindSequence(s);
        RenderSequence(s, seconds, false);
    } else {
        auto& tw = TweenAt(id.index);
        const double total = tw.loops < 0 ? std::numeric_limits<double>::infinity() : double(tw.duration) * tw.loops;
        // A jump past the end stops at the end value; completing is left to the next update that
        // advances it.
        ApplyTween(tw, std::min(seconds, total));
    }
    Leave();
}

void TweenSystem::RestartId(TweenId id) {
    TweenState* st = StateOf(id);
    if (!st) return;
    if (!id.sequence && TweenAt(id.index).sequence >= 0) return;
    if (DropIfGone(*st)) return;
    Enter();
    st->paused = false;
    st->completed = false;
    // The delay is waited out again, because elapsed time includes it.
    st->elapsed = 0;
    if (id.sequence) {
        auto& s = SequenceAt(id.index);
        if (s.started) RewindSequence(s);
    } else {
        auto& tw = TweenAt(id.index);
        // Puts the value back at once instead of after the delay. One that has not started is left
        // alone: applying it would take its start value before the delay is over.
        if (tw.started) ApplyTween(tw, 0);
    }
    Leave();
}

// ---------------------------------------------------------------- update

void TweenSystem::Update(float scaledDelta, float realDelta) {
    Enter();
    // Tweens created from callbacks wait for the next update.
    const size_t count = _active.size();
    // Entries keep their places during the loop, as compaction waits for the Leave at the end.
    for (size_t i = 0; i < count; ++i) {
        // Copied, not referenced: a callback that creates a tween may make the list reallocate.
        const Entry e = _active[i];
        // The setter a few tweens ahead lives in its record, away from the hot copies:
        // ask for it early.
        if (i + PrefetchAhead < count) {
            const Entry ahead = _active[i + PrefetchAhead];
            if (!ahead.sequence) {
                const FastTween& a = _fast[ahead.index];
                // Only a hint to the processor, which changes no result even if the pointer is
                // null or out of date.
                __builtin_prefetch(a.setter ? static_cast<const void*>(a.setter) : a.track);
            }
        }
        // A tween that StepFast declines falls through to the full path, where TweenAt first
        // brings its record up to date.
        if (!e.sequence && _fast[e.index].fast && StepFast(_fast[e.index], scaledDelta, realDelta)) continue;
        TweenState& st = e.sequence ? static_cast<TweenState&>(SequenceAt(e.index))
                                    : static_cast<TweenState&>(TweenAt(e.index));
        // Another entry's callback may have killed this one, or put it in a sequence, earlier in
        // the same loop.
        if (st.killed || (!e.sequence && Nested(static_cast<TweenRecord&>(st)))) continue;
        if (DropIfGone(st)) continue;
        // No time is added here, so a paused tween resumes exactly where it stopped.
        if (st.paused || st.completed) continue;
        const double delta = st.realTime ? realDelta : scaledDelta;
        if (e.sequence) {
            AdvanceSequence(static_cast<SequenceRecord&>(st), delta);
        } else {
            AdvanceTween(static_cast<TweenRecord&>(st), delta);
            // The first step is always a full one, since the tween has to start there; a simple
            // tween takes the fast path from the next update. If the step ended or killed it, the
            // refresh leaves the copy off.
            RefreshFast(e.index);
        }
    }
    Leave();
}

}  // namespace Velmora::Platform
