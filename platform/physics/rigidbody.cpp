/*
 * Keeps a body's settings and velocities in its own fields and passes them on to the solver while
 * a body exists there. Setters store the value first, then push it through Live(); the velocity
 * and sleep getters ask the solver and fall back on the kept fields. Enabling registers with the
 * world the scenes run under, disabling unregisters, and pose calls go through the transform
 * alone.
 */
#include "platform/physics/rigidbody.h"

#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"

#include <algorithm>

namespace Velmora::Platform {

// Null without a world or without a body (-1), so callers need one test before using _body.
IRigidBodyBackend* Rigidbody::Live() const { return (_world && _body >= 0) ? _world->Backend() : nullptr; }

BodyParams Rigidbody::Params() const {
    BodyParams p;
    p.mass = _mass;
    p.drag = _drag;
    p.angularDrag = _angularDrag;
    p.maxAngularVelocity = _maxAngularVelocity;
    p.useGravity = _useGravity;
    // Bits 1 to 3 hold the position axes and bits 4 to 6 the rotation axes. FreezePositionY |
    // FreezeRotationX is 20: 20 >> 1 & 7 gives 2 (y), 20 >> 4 & 7 gives 1 (x).
    const auto c = static_cast<uint32_t>(_constraints);
    p.freezePosition = static_cast<uint8_t>((c >> 1) & 7u);
    p.freezeRotation = static_cast<uint8_t>((c >> 4) & 7u);
    return p;
}

void Rigidbody::PushParams() {
    if (IRigidBodyBackend* b = Live()) b->SetParams(_body, Params());
}

Vector3 Rigidbody::Velocity() const {
    if (IRigidBodyBackend* b = Live()) return b->LinearVelocity(_body);
    return _velocity;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    _velocity = v;
    if (IRigidBodyBackend* b = Live()) b->SetLinearVelocity(_body, v);
}

Vector3 Rigidbody::AngularVelocity() const {
    if (IRigidBodyBackend* b = Live()) return b->AngularVelocity(_body);
    return _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    _angularVelocity = w;
    if (IRigidBodyBackend* b = Live()) b->SetAngularVelocity(_body, w);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    PushParams();
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    if (_isKinematic == isKinematic) return;
    _isKinematic = isKinematic;
    // The backend takes the body type only in CreateBody, so a live body must be rebuilt; without
    // one the flag is simply kept.
    if (_world && _body >= 0) _world->BuildBody(*this);  // the body changes kind
}

void Rigidbody::SetMass(float mass) {
    // Zero or negative becomes 0.0001, because AddForce divides by the mass.
    _mass = std::max(mass, 1e-4f);
    PushParams();
}

void Rigidbody::SetDrag(float drag) {
    _drag = std::max(drag, 0.0f);
    PushParams();
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    _angularDrag = std::max(angularDrag, 0.0f);
    PushParams();
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    _maxAngularVelocity = std::max(radiansPerSecond, 0.0f);
    PushParams();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    _constraints = constraints;
    PushParams();
}

bool Rigidbody::IsSleeping() const {
    if (IRigidBodyBackend* b = Live()) return b->IsSleeping(_body);
    return _sleeping;
}

void Rigidbody::Sleep() {
    _sleeping = true;
    if (IRigidBodyBackend* b = Live()) b->Sleep(_body);
}

void Rigidbody::WakeUp() {
    _sleeping = false;
    if (IRigidBodyBackend* b = Live()) b->WakeUp(_body);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    IRigidBodyBackend* b = Live();
    if (!b) {
        // No simulation: only the instant modes have an effect, on the kept velocity.
        if (mode == ForceMode::Impulse) _velocity += force / _mass;
        if (mode == ForceMode::VelocityChange) _velocity += force;
        return;
    }
    if (_isKinematic) return;
    switch (mode) {
        case ForceMode::Force: b->AddForce(_body, force); break;
        // The backend takes only forces and impulses, so the mass is multiplied in to cancel out:
        // at mass 2, an acceleration of 3 is sent as force 6.
        case ForceMode::Acceleration: b->AddForce(_body, force * _mass); break;
        case ForceMode::Impulse: b->AddImpulse(_body, force); break;
        case ForceMode::VelocityChange: b->AddImpulse(_body, force * _mass); break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    IRigidBodyBackend* b = Live();
    // Without a body a torque is dropped in every mode: turning it into a spin needs the inertia,
    // which only the solver has.
    if (!b || _isKinematic) return;
    switch (mode) {
        case ForceMode::Force: b->AddTorque(_body, torque); break;
        // Inertia plays the part here that mass plays in AddForce.
        case ForceMode::Acceleration: b->AddTorque(_body, b->InertiaTimes(_body, torque)); break;
        case ForceMode::Impulse: b->AddTorqueImpulse(_body, torque); break;
        case ForceMode::VelocityChange: b->AddTorqueImpulse(_body, b->InertiaTimes(_body, torque)); break;
    }
}

Vector3 Rigidbody::Position() const { return GetTransform().Position(); }

Quaternion Rigidbody::Rotation() const { return GetTransform().Rotation(); }

// Makes no backend call; Position() reads the transform too.
void Rigidbody::MovePosition(const Vector3& position) { GetTransform().SetPosition(position); }

void Rigidbody::MoveRotation(const Quaternion& rotation) { GetTransform().SetRotation(rotation); }

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(System())) w->Register(*this);
}

void Rigidbody::OnDisable() {
    // Null if no world was found on enabling, or if the world went first.
    if (_world) _world->Unregister(*this);
}

}  // namespace Velmora::Platform
