#pragma once
// Pool slots behind the handles: the state every tween and sequence shares, a tween's
// track, and a sequence's timeline of items. Internal to the tween system.
#include "platform/scene/ref.h"
#include "platform/tween/ease_curve.h"
#include "platform/tween/tween_track.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Velmora::Platform {

enum class LoopType {
    Restart,      // each loop jumps back to the start value
    Yoyo,         // odd loops play backwards in time
    Incremental,  // each loop continues from where the last one ended
};

namespace Detail {

struct TweenState {
    uint32_t generation = 1;  // bumped on kill, so stale handles read inactive
    bool inUse = false;
    bool killed = false;
    bool paused = false;
    bool started = false;
    bool completed = false;
    bool autoKill = true;
    bool realTime = false;
    bool relative = false;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    float delay = 0;
    double elapsed = 0;  // since creation, delay included
    EaseCurve ease;
    Ref<Object> target;  // what Kill(target) matches
    Ref<Object> guard;   // what the setter writes to; its death kills the tween silently
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    bool TargetGone() const {
        return (!target.IsUnset() && !target.Alive()) || (!guard.IsUnset() && !guard.Alive());
    }
};

struct TweenRecord : TweenState {
    float duration = 0;
    Track track;
    int32_t sequence = -1;  // owning sequence slot, or -1 when it runs on its own
};

struct SequenceItem {
    enum class Kind { Tween, Callback, Interval };
    Kind kind = Kind::Interval;
    uint32_t tween = 0;
    double start = 0;   // where it begins on the timeline (a tween's delay included)
    double length = 0;
    std::function<void()> callback;
    bool touched = false;
    double lastLocal = 0;
};

struct SequenceRecord : TweenState {
    std::vector<SequenceItem> items;
    double duration = 0;
    double lastPlacement = 0;  // where the item added last was placed (for Join)
    int pass = 0;              // the loop being played
    double timeline = -1;      // last timeline position; -1 before the first
};

}  // namespace Detail
}  // namespace Velmora::Platform
