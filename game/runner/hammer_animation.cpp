#include "game/runner/hammer_animation.h"

#include "platform/di/container.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_system.h"

#include <stdexcept>

namespace Velmora::Game {

void HammerAnimation::Describe(Platform::Fields<HammerAnimation>& f) { f.Field("_delay", &HammerAnimation::_delay); }

void HammerAnimation::Inject(Platform::Container& container) { _tweens = &container.Resolve<Platform::TweenSystem>(); }

void HammerAnimation::Awake() {
    ImprovedBehaviour::Awake();
    if (!_tweens) throw std::logic_error("HammerAnimation on '" + GetGameObject().Name() + "' was not injected");
    // The delay sits on the tween, not in a looping timeline, so only the first swing waits.
    _tweens->RotateLocal(GetTransform(), {SwingAngleX, 0, 0}, SwingDuration, Platform::RotateMode::Shortest)
        .SetEase(Platform::Ease::InOutQuint)
        .SetDelay(_delay)
        .SetLoops(-1, Platform::LoopType::Yoyo)
        .SetTarget(Platform::Ref<Platform::Object>(this));
}

}  // namespace Velmora::Game
