#pragma once
// The follow camera rig (a virtual camera): keeps itself at a follow offset from the
// follow target, in the target's yaw frame, and aims at the look-at target moved by a
// tracked-object offset in that target's local frame. Damping per axis closes 99 % of a
// gap in the damping time: each tick closes gap × (1 − e^(−ln100·dt/T)); T = 0 snaps.
// The first tick after a target is set snaps into place. The rig poses its own
// transform and, when one is linked, the camera's.
#include "platform/camera/camera.h"
#include "platform/scene/ref.h"

namespace Velmora::Platform {

template <typename T>
class Fields;

class Clock;

class FollowRig final : public Component {
public:
    // Designer fields; the readers live with the registration (platform/assets/engine_components.cpp).
    static void Describe(Fields<FollowRig>& f);

    Transform* FollowTarget() const { return _follow.Get(); }
    void SetFollowTarget(Transform* target);
    Transform* LookAtTarget() const { return _lookAt.Get(); }
    void SetLookAtTarget(Transform* target);
    Camera* OutputCamera() const { return _camera.Get(); }
    void SetOutputCamera(Camera* camera) { _camera = camera; }

    // Settable at any time; the next tick moves towards the new placement.
    const Vector3& FollowOffset() const { return _followOffset; }
    void SetFollowOffset(const Vector3& offset) { _followOffset = offset; }
    const Vector3& TrackedObjectOffset() const { return _trackedObjectOffset; }
    void SetTrackedObjectOffset(const Vector3& offset) { _trackedObjectOffset = offset; }

    // Seconds per axis of the follow offset's frame (x sideways, y up, z along the target's heading).
    const Vector3& Damping() const { return _damping; }
    void SetDamping(const Vector3& seconds) { _damping = seconds; }
    float AimDamping() const { return _aimDamping; }
    void SetAimDamping(float seconds) { _aimDamping = seconds; }

    // Where the rig is heading when no damping holds it back.
    Vector3 DesiredPosition() const;
    Vector3 LookAtPoint() const;

    // One update of `dt` seconds.
    void Tick(float dt);
    // Jumps to the targets' placement at once (after a cut or a level load).
    void Snap();

    // Ticks by this clock's scaled delta in LateUpdate; without a clock only Tick moves it.
    // The clock belongs to the application, which outlives every scene.
    void SetClock(const Clock* clock) { _clock = clock; }

    // The share of a gap closed in `dt` with damping time `seconds`.
    static float DampFactor(float dt, float seconds);

private:
    void LateUpdate() override;
    Quaternion YawFrame() const;
    static Quaternion YawFrame(const Transform& target);
    void Apply(const Vector3& position, const Quaternion& rotation);

    // The last damping share worked out for one axis: the frame time and the damping
    // time rarely change, and the exponential is most of a tick's cost.
    struct DampMemo {
        float dt = -1;
        float seconds = -1;
        float factor = 0;
        float Get(float dt, float seconds);
    };

    Ref<Transform> _follow;
    Ref<Transform> _lookAt;
    Ref<Camera> _camera;
    Vector3 _followOffset{0, 5, -10};
    Vector3 _trackedObjectOffset{0, 0, 0};
    Vector3 _damping{1, 1, 1};
    float _aimDamping = 0.5f;
    const Clock* _clock = nullptr;
    bool _primed = false;
    DampMemo _dampMemo[3];
    DampMemo _aimDampMemo;
};

}  // namespace Velmora::Platform
