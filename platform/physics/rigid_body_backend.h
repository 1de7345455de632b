#pragma once
// The rigid-body solver behind PhysicsWorld. The world owns one backend, creates it
// when the first Rigidbody appears, and talks to it only through this interface, so
// another solver (a browser build's) can stand in without touching game code.
// Handles are small integers; a destroyed handle is never used again by the world.
#include "platform/math/math.h"
#include "platform/physics/shape_desc.h"

#include <cstdint>
#include <span>

namespace Velmora::Platform {

using BodyHandle = int32_t;

enum class BodyType : uint8_t { Static, Kinematic, Dynamic };

struct BodyParams {
    float mass = 1.0f;
    float drag = 0.0f;          // linear: v *= 1 / (1 + drag * dt) per step
    float angularDrag = 0.05f;  // the same for angular velocity
    float maxAngularVelocity = 50.0f;  // rad/s, enforced before every internal step
    bool useGravity = true;
    uint8_t freezePosition = 0;  // bit i freezes motion along world axis i
    uint8_t freezeRotation = 0;  // bit i freezes rotation about world axis i
};

class IRigidBodyBackend {
public:
    virtual ~IRigidBodyBackend() = default;

    // `shapes` empty: a body with no solid (it moves but touches nothing).
    virtual BodyHandle CreateBody(BodyType type, std::span<const ShapeDesc> shapes, const BodyParams& params,
                                  const Vector3& position, const Quaternion& rotation, int layer) = 0;
    virtual void DestroyBody(BodyHandle body) = 0;

    virtual void SetParams(BodyHandle body, const BodyParams& params) = 0;
    virtual void SetLayer(BodyHandle body, int layer) = 0;

    // Teleports (dynamic, static) or moves a kinematic body to the pose, which it
    // reaches by the next step with the velocity that implies.
    virtual void SetPose(BodyHandle body, const Vector3& position, const Quaternion& rotation) = 0;
    virtual void GetPose(BodyHandle body, Vector3& position, Quaternion& rotation) const = 0;

    virtual Vector3 LinearVelocity(BodyHandle body) const = 0;
    virtual void SetLinearVelocity(BodyHandle body, const Vector3& v) = 0;
    virtual Vector3 AngularVelocity(BodyHandle body) const = 0;
    virtual void SetAngularVelocity(BodyHandle body, const Vector3& w) = 0;

    // Forces and torques act over the next step; impulses change velocity at once.
    virtual void AddForce(BodyHandle body, const Vector3& force) = 0;
    virtual void AddImpulse(BodyHandle body, const Vector3& impulse) = 0;
    virtual void AddTorque(BodyHandle body, const Vector3& torque) = 0;
    virtual void AddTorqueImpulse(BodyHandle body, const Vector3& impulse) = 0;
    // World-space inverse inertia applied to a vector (for torques given as accelerations).
    virtual Vector3 InertiaTimes(BodyHandle body, const Vector3& angularAcceleration) const = 0;

    virtual bool IsSleeping(BodyHandle body) const = 0;
    virtual void WakeUp(BodyHandle body) = 0;
    virtual void Sleep(BodyHandle body) = 0;

    virtual void SetGravity(const Vector3& gravity) = 0;
    // Bodies whose layers the matrix separates never touch. Called before each step.
    virtual void SetLayerMatrix(const uint32_t* collidesWith /* 32 masks */) = 0;

    // One step of exactly dt.
    virtual void Step(float dt) = 0;
};

}  // namespace Velmora::Platform
