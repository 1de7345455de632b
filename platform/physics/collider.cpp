#include "platform/physics/collider.h"

#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Platform {

void Collider::SetCenter(const Vector3& center) {
    _center = center;
    Changed();
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (_isTrigger == isTrigger) return;
    _isTrigger = isTrigger;
    Changed();
}

void Collider::SetFriction(float friction) {
    _friction = friction;
    Changed();
}

void Collider::SetBounciness(float bounciness) {
    _bounciness = bounciness;
    Changed();
}

Rigidbody* Collider::AttachedRigidbody() const { return GetComponent<Rigidbody>(); }

const WorldShape& Collider::ComputeWorldShape() const {
    const Transform& t = GetTransform();
    if (_shapeVersion == t.WorldVersion()) return _worldShape;
    const Vector3 position = t.Position();
    const Quaternion rotation = t.Rotation();
    const ShapeDesc d = Describe(t.LossyScale());
    const Vector3 c = position + rotation * d.center;
    switch (d.kind) {
        case ShapeDesc::Kind::Box: _worldShape = WorldShape::Box(c, rotation, d.halfExtents); break;
        case ShapeDesc::Kind::Sphere: _worldShape = WorldShape::Sphere(c, d.radius); break;
        case ShapeDesc::Kind::Capsule: {
            Vector3 axis{0, 0, 0};
            axis[d.direction] = std::max(0.0f, d.height * 0.5f - d.radius);
            const Vector3 e = rotation * axis;
            _worldShape = WorldShape::Capsule(c - e, c + e, d.radius);
            break;
        }
        default: _worldShape = WorldShape::Sphere(c, 0); break;
    }
    _shapeVersion = t.WorldVersion();
    return _worldShape;
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(System())) w->Register(*this);
}

void Collider::OnDisable() {
    if (_world) _world->Unregister(*this);
}

void Collider::Changed() {
    _shapeVersion = UINT64_MAX;
    ++_geometryVersion;
    if (_world) _world->ColliderChanged(*this);
}

}  // namespace Velmora::Platform
