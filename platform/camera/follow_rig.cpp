/*
 * Turns the poses of two targets into a pose for the rig. LateUpdate passes the clock's delta to
 * Tick, which moves the rig's transform part of the way to its goal, and Apply copies the result
 * to a linked camera. The rig's own transform is the state carried between ticks, so a pose
 * written to it from elsewhere becomes the next tick's starting point.
 */
#include "platform/camera/follow_rig.h"

#include "platform/app/clock.h"
#include "platform/scene/transform.h"

#include <cmath>

namespace Velmora::Platform {

float FollowRig::DampFactor(float dt, float seconds) {
    // Tested before dt, so an undamped axis closes its whole gap even in a zero-length frame, and
    // the division below never sees zero.
    if (seconds <= 0) return 1;
    if (dt <= 0) return 0;
    // With dt equal to seconds this gives 1 - 1/100 = 0.99; with half of it, 0.9. Two half steps
    // leave 0.1 * 0.1 = 0.01, so a fixed gap closes alike at any frame rate.
    return 1.0f - std::exp(-std::log(100.0f) * dt / seconds);
}

void FollowRig::SetFollowTarget(Transform* target) {
    _follow = target;
    _primed = false;
}

void FollowRig::SetLookAtTarget(Transform* target) {
    _lookAt = target;
    _primed = false;
}

float FollowRig::DampMemo::Get(float newDt, float newSeconds) {
    // Equal inputs give the same share bit for bit (a zero of either sign gives 0 or 1).
    if (newDt != dt || newSeconds != seconds) {
        dt = newDt;
        seconds = newSeconds;
        factor = DampFactor(newDt, newSeconds);
    }
    return factor;
}

Quaternion FollowRig::YawFrame(const Transform& target) { return Math::Euler(0, target.EulerAngles().y, 0); }

Quaternion FollowRig::YawFrame() const {
    const Transform* t = _follow.Get();
    return t ? YawFrame(*t) : Quaternion{1, 0, 0, 0};
}

Vector3 FollowRig::DesiredPosition() const {
    const Transform* t = _follow.Get();
    // With no target the rig's own position is the goal, so it stays put.
    return t ? t->Position() + YawFrame() * _followOffset : GetTransform().Position();
}

Vector3 FollowRig::LookAtPoint() const {
    const Transform* t = _lookAt.Get();
    return t ? t->Position() + t->Rotation() * _trackedObjectOffset : GetTransform().Position() + GetTransform().Forward();
}

void FollowRig::Apply(const Vector3& position, const Quaternion& rotation) {
    GetTransform().SetPositionAndRotation(position, rotation);
    if (Camera* cam = _camera.Get()) cam->GetTransform().SetPositionAndRotation(position, rotation);
}

void FollowRig::Snap() {
    const Vector3 position = DesiredPosition();
    Quaternion rotation = GetTransform().Rotation();
    if (_lookAt) rotation = Math::LookRotation(LookAtPoint() - position);
    Apply(position, rotation);
    _primed = true;
}

void FollowRig::Tick(float dt) {
    if (!_primed) {
        Snap();
        return;
    }
    Vector3 position = GetTransform().Position();
    if (const Transform* target = _follow.Get()) {
        // Damp in the offset's own frame, so "sideways" and "along the track" keep their times.
        // The frame is worked out once for both the desired position and the damping.
        const Quaternion frame = YawFrame(*target);
        const Vector3 desired = target->Position() + frame * _followOffset;
        // For a target heading along world +x, a gap along world x lands in gap.z and takes
        // _damping.z.
        const Vector3 gap = glm::inverse(frame) * (desired - position);
        const Vector3 closed{gap.x * _dampMemo[0].Get(dt, _damping.x), gap.y * _dampMemo[1].Get(dt, _damping.y),
                             gap.z * _dampMemo[2].Get(dt, _damping.z)};
        position += frame * closed;
    }
    Quaternion rotation = GetTransform().Rotation();
    if (_lookAt) {
        // Aims from the position just damped, the one applied below, not last tick's.
        const Quaternion aim = Math::LookRotation(LookAtPoint() - position);
        rotation = glm::normalize(glm::slerp(rotation, aim, _aimDampMemo.Get(dt, _aimDamping)));
    }
    Apply(position, rotation);
}

void FollowRig::LateUpdate() {
    if (_clock) Tick(_clock->DeltaTime());
}

}  // namespace Velmora::Platform
