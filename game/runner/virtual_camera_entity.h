#pragma once
// The game camera's rig as the challenges use it: remembers the designed follow and aim
// offsets and tweens them, so a scene can pull the camera back or up and return it.
// Headless the rig stands still: nothing is drawn, and nothing in play reads the camera's
// pose (the offsets still tween, as the challenges read them).
#include "core/improved_behaviour.h"
#include "platform/math/math.h"

namespace Velmora::Platform {
class Clock;
class Container;
class FollowRig;
class TweenSystem;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class VirtualCameraEntity : public Core::ImprovedBehaviour {
public:
    void Inject(Platform::Container& container);

    Platform::FollowRig* VirtualCamera() const { return _virtualCamera; }
    // Our rig does both jobs: it keeps the follow offset (body) and aims with the
    // tracked-object offset (aim).
    Platform::FollowRig* FollowStage() const { return _virtualCamera; }
    Platform::FollowRig* AimStage() const { return _virtualCamera; }
    const Platform::Vector3& OriginalFollowOffset() const { return _originalFollowOffset; }
    const Platform::Vector3& OriginalTrackedObjectOffset() const { return _originalTrackedObjectOffset; }

    void UpdateOriginalOffsets();
    void UpdateFollowOffsetWithAnimation(const Platform::Vector3& targetOffset, float duration, float delay);
    void UpdateTrackedObjectOffsetWithAnimation(const Platform::Vector3& targetOffset, float duration, float delay);
    // Back to the follow offset recorded on creation.
    void UpdateFollowOffsetItsPositionWithAnimation(float duration, float delay);

protected:
    void Awake() override;

private:
    const Platform::Clock* _clock = nullptr;  // the application's
    bool _shown = true;  // false in a headless game
    Platform::TweenSystem& Tweens() const;

    Platform::FollowRig* _virtualCamera = nullptr;  // on our own object
    Platform::Vector3 _originalFollowOffset{0, 0, 0};
    Platform::Vector3 _originalTrackedObjectOffset{0, 0, 0};
    Platform::TweenSystem* _tweens = nullptr;
};

}  // namespace Velmora::Game
