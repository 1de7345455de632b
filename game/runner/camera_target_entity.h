#pragma once
// What the camera rig follows: kept level with the runner's progress down the track
// (never its steering), shifted by an offset that race challenges tween sideways.
#include "platform/math/math.h"
#include "core/improved_behaviour.h"

namespace Velmora::Platform {
class Container;
class TweenSystem;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class CameraTargetEntity : public Core::ImprovedBehaviour {
public:
    void Inject(Platform::Container& container);

    const Platform::Vector3& Offset() const { return _offset; }
    void SetOffset(const Platform::Vector3& offset) { _offset = offset; }
    const Platform::Vector3& OriginalOffset() const { return _originalOffset; }

    // World position = position + Offset.
    void Calibrate(const Platform::Vector3& position);
    // After `delay`, tweens Offset from its value now to `targetPosition` over `duration`.
    void UpdateOffsetWithAnimation(const Platform::Vector3& targetPosition, float duration, float delay);
    void UpdateOriginalOffset() { _originalOffset = _offset; }

private:
    Platform::Vector3 _offset{0, 0, 0};
    Platform::Vector3 _originalOffset{0, 0, 0};
    Platform::TweenSystem* _tweens = nullptr;
};

}  // namespace Velmora::Game
