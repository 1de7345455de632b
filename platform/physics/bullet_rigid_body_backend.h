#pragma once
// The rigid-body backend on Bullet: one small discrete world, stepped once per fixed
// step with one internal step. Bullet neither clamps angular speed nor sleeps by
// energy, so both are ours: before every internal step each body's angular speed is
// clamped to its maximum and drag applied; after it, a body whose kinetic energy per
// unit mass stayed below SleepEnergy for SleepDelay seconds is put to sleep. Thin
// bodies get continuous collision sized from their thinnest extent, so a coin does
// not pass through the board.
//
// A static body that game code moves (a chain chip riding with the runner) is only
// carried over to Bullet once a moving body could reach it within the step: its old and
// new place are checked against every kinematic and dynamic body's reach. Far from all of
// them it waits where it is, so a long chain does not re-sort Bullet's tree every step,
// and no contact can tell the difference.
#include "platform/physics/rigid_body_backend.h"

#include <memory>
#include <vector>

class btCollisionShape;
class btDynamicsWorld;
class btRigidBody;

namespace Velmora::Platform {

class BulletRigidBodyBackend final : public IRigidBodyBackend {
public:
    static constexpr float SleepEnergy = 0.005f;  // per unit mass
    static constexpr float SleepDelay = 0.4f;     // seconds below it before sleeping

    BulletRigidBodyBackend();
    ~BulletRigidBodyBackend() override;

    BodyHandle CreateBody(BodyType type, std::span<const ShapeDesc> shapes, const BodyParams& params,
                          const Vector3& position, const Quaternion& rotation, int layer) override;
    void DestroyBody(BodyHandle body) override;
    void SetParams(BodyHandle body, const BodyParams& params) override;
    void SetLayer(BodyHandle body, int layer) override;
    void SetPose(BodyHandle body, const Vector3& position, const Quaternion& rotation) override;
    void GetPose(BodyHandle body, Vector3& position, Quaternion& rotation) const override;
    Vector3 LinearVelocity(BodyHandle body) const override;
    void SetLinearVelocity(BodyHandle body, const Vector3& v) override;
    Vector3 AngularVelocity(BodyHandle body) const override;
    void SetAngularVelocity(BodyHandle body, const Vector3& w) override;
    void AddForce(BodyHandle body, const Vector3& force) override;
    void AddImpulse(BodyHandle body, const Vector3& impulse) override;
    void AddTorque(BodyHandle body, const Vector3& torque) override;
    void AddTorqueImpulse(BodyHandle body, const Vector3& impulse) override;
    Vector3 InertiaTimes(BodyHandle body, const Vector3& angularAcceleration) const override;
    bool IsSleeping(BodyHandle body) const override;
    void WakeUp(BodyHandle body) override;
    void Sleep(BodyHandle body) override;
    void SetGravity(const Vector3& gravity) override;
    void SetLayerMatrix(const uint32_t* collidesWith) override;
    void Step(float dt) override;

private:
    struct Body;
    struct Impl;

    Body& Get(BodyHandle body) const;
    void ApplyParams(Body& b);
    void PreTick(float dt);
    void PostTick(float dt);
    void PlacePendingStatics(float dt);

    std::unique_ptr<Impl> _impl;
    std::vector<std::unique_ptr<Body>> _bodies;  // by handle; null = free
    std::vector<BodyHandle> _free;
    // The dynamic and kinematic bodies, by handle in ascending order: the per-step passes
    // walk these few in the order of _bodies without touching the level's many statics.
    std::vector<BodyHandle> _moving;
    // A static body whose new pose Bullet has not seen yet, with what the placement test
    // reads kept side by side so the per-step scan stays in one array. In the order the
    // bodies were first moved, which is the order they are handed to Bullet.
    struct PendingStatic {
        BodyHandle handle;
        float radius;         // the body's bounding radius around its origin
        Vector3 at;           // where Bullet has the origin now
        Vector3 position;     // the new pose
        Quaternion rotation;
    };
    std::vector<PendingStatic> _pendingStatics;
    struct Reach {
        float lo[3], hi[3];
    };
    std::vector<Reach> _reaches;  // where each moving body can get to this step; reused
    Vector3 _gravity{0, -9.81f, 0};
};

}  // namespace Velmora::Platform
