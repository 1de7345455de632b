#pragma once
// A tween as game code holds it. Cheap to copy; safe to keep after the tween is gone.
#include "platform/tween/tween_controls.h"

namespace Velmora::Platform {

class TweenHandle final : public TweenControls<TweenHandle> {
public:
    TweenHandle() = default;
    TweenHandle(TweenSystem* system, TweenId id) : TweenControls(system, id) {}
};

}  // namespace Velmora::Platform
