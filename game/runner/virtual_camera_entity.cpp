/*
 * Records a follow rig's two offsets when the object wakes and moves them smoothly to new values
 * on request. Inject has to come before Awake, which hands the injected clock to the rig and takes
 * the first record. Each animated change reads the rig's current offset, then queues a delayed
 * tween that writes blended values back into the rig.
 */
#include "game/runner/virtual_camera_entity.h"

#include "platform/camera/follow_rig.h"
#include "platform/di/container.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_system.h"

#include <stdexcept>

#include "platform/app/clock.h"
#include "platform/app/launch_options.h"

namespace Velmora::Game {

void VirtualCameraEntity::Inject(Platform::Container& container) {
    _tweens = &container.Resolve<Platform::TweenSystem>();
    // Clock and launch options may be absent: without options the game counts as shown, and
    // without a clock the rig is given none.
    _clock = container.TryResolve<Platform::Clock>();
    const auto* launch = container.TryResolve<Platform::LaunchOptions>();
    _shown = !launch || !launch->headless;
}

void VirtualCameraEntity::Awake() {
    ImprovedBehaviour::Awake();
    _virtualCamera = GetComponent<Platform::FollowRig>();
    if (!_virtualCamera)
        throw std::logic_error("VirtualCameraEntity on '" + GetGameObject().Name() + "' needs a FollowRig on the same object");
    // The rig moves the camera every frame by the game's clock, wherever it is seen.
    if (_clock && _shown) _virtualCamera->SetClock(_clock);
    UpdateOriginalOffsets();
}

Platform::TweenSystem& VirtualCameraEntity::Tweens() const {
    if (!_tweens) throw std::logic_error("VirtualCameraEntity on '" + GetGameObject().Name() + "' was not injected");
    return *_tweens;
}

// Calling this again replaces the record, so a call in the middle of a tween keeps the half-way
// offset as the one to return to.
void VirtualCameraEntity::UpdateOriginalOffsets() {
    _originalFollowOffset = _virtualCamera->FollowOffset();
    _originalTrackedObjectOffset = _virtualCamera->TrackedObjectOffset();
}

void VirtualCameraEntity::UpdateFollowOffsetWithAnimation(const Platform::Vector3& targetOffset, float duration, float delay) {
    Platform::TweenSystem& tweens = Tweens();
    Platform::FollowRig* rig = _virtualCamera;
    // Read now, not after the delay: a change made to the offset while waiting is overwritten once
    // the tween runs. From z -10 to -6, v = 0.5 gives -8.
    const Platform::Vector3 from = rig->FollowOffset();
    tweens.Sequence(this)
        .AppendInterval(delay)
        .Append(tweens.Float(0.0f, 1.0f, duration,
                             [rig, from, targetOffset](float v) { rig->SetFollowOffset(from + (targetOffset - from) * v); },
                             this)
                    .SetEase(Platform::Ease::OutSine));
}

void VirtualCameraEntity::UpdateTrackedObjectOffsetWithAnimation(const Platform::Vector3& targetOffset, float duration,
                                                                 float delay) {
    Platform::TweenSystem& tweens = Tweens();
    Platform::FollowRig* rig = _virtualCamera;
    const Platform::Vector3 from = rig->TrackedObjectOffset();
    tweens.Sequence(this)
        .AppendInterval(delay)
        .Append(tweens.Float(0.0f, 1.0f, duration,
                             [rig, from, targetOffset](float v) {
                                 rig->SetTrackedObjectOffset(from + (targetOffset - from) * v);
                             },
                             this)
                    .SetEase(Platform::Ease::OutSine));
}

// Starts from wherever the rig is now and leaves the tracked-object offset as it is.
void VirtualCameraEntity::UpdateFollowOffsetItsPositionWithAnimation(float duration, float delay) {
    UpdateFollowOffsetWithAnimation(_originalFollowOffset, duration, delay);
}

}  // namespace Velmora::Game
