#pragma once
// A rigid body: makes its object move under gravity, forces and contacts (dice, the
// coin, balls). Its solid is the non-trigger colliders on its own object. The world
// writes the body's pose to the transform after every fixed step; moving the
// transform from game code teleports a dynamic body, and is how a kinematic body
// moves (it then pushes dynamic ones). A body with no world keeps its values and
// does nothing.
#include "platform/math/math.h"
#include "platform/physics/rigid_body_backend.h"
#include "platform/scene/component.h"

#include <cstdint>

namespace Velmora::Platform {

template <typename T>
class Fields;

class PhysicsWorld;

enum class ForceMode {
    Force = 0,           // newtons, over the next step
    Impulse = 1,         // newton-seconds, at once
    VelocityChange = 2,  // at once, ignoring mass
    Acceleration = 5,    // over the next step, ignoring mass
};

enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

class Rigidbody final : public Component {
public:
    // Designer fields; the readers live with the registration (platform/assets/engine_components.cpp).
    static void Describe(Fields<Rigidbody>& f);

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 AngularVelocity() const;  // rad/s, world axes
    void SetAngularVelocity(const Vector3& angularVelocity);

    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool isKinematic);
    float Mass() const { return _mass; }
    void SetMass(float mass);
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float angularDrag);
    // The angular speed the body is held to before every step; any set value above it is cut down.
    float MaxAngularVelocity() const { return _maxAngularVelocity; }
    void SetMaxAngularVelocity(float radiansPerSecond);
    RigidbodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);

    // At rest: its kinetic energy per unit mass stayed below 0.005 for a short while.
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    Vector3 Position() const;
    Quaternion Rotation() const;
    // Sets the transform; a kinematic body travels there during the next step.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    bool HasBody() const { return _body >= 0; }

private:
    friend class PhysicsWorld;

    void OnEnable() override;
    void OnDisable() override;
    BodyParams Params() const;
    void PushParams();
    IRigidBodyBackend* Live() const;  // the backend when this body exists in it

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    float _maxAngularVelocity = 50.0f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;

    PhysicsWorld* _world = nullptr;  // cleared by the world when it goes first
    BodyHandle _body = -1;
    Vector3 _velocity{0, 0, 0};        // kept while there is no body
    Vector3 _angularVelocity{0, 0, 0};
    bool _sleeping = false;
    Vector3 _writtenPosition{0, 0, 0};  // the pose the world last wrote to the transform
    Quaternion _writtenRotation{1, 0, 0, 0};
};

}  // namespace Velmora::Platform
