#pragma once
// A timeline of tweens, intervals and callbacks played as one. Build it before its first
// update; afterwards it plays as a whole, its own ease warping the whole timeline and its
// own loops repeating it, while the tweens inside keep their eases.
#include "platform/tween/tween_controls.h"
#include "platform/tween/tween_handle.h"

#include <functional>

namespace Velmora::Platform {

class Sequence final : public TweenControls<Sequence> {
public:
    Sequence() = default;
    Sequence(TweenSystem* system, TweenId id) : TweenControls(system, id) {}

    // At the current end.
    Sequence& Append(const TweenHandle& tween);
    // At the start of the item added last.
    Sequence& Join(const TweenHandle& tween);
    // At `time` seconds from the sequence's start.
    Sequence& Insert(float time, const TweenHandle& tween);
    // Extends the end by `seconds`.
    Sequence& AppendInterval(float seconds);
    // Moves everything already added `seconds` later.
    Sequence& PrependInterval(float seconds);
    // A zero-length item at the current end.
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);
};

}  // namespace Velmora::Platform
