/*
 * Keeps the collider's settings, its cached world-space solid and its link to the physics world.
 * The setters end in Changed, which makes the cached solid stale and has the world rebuild the
 * body derived from it. ComputeWorldShape answers in one of three ways: the kept shape while the
 * transform's version stands, the same shape carried along after a pure move, or a full build.
 * Enabling and disabling join and leave the world; without one the shape can still be computed.
 */
#include "platform/physics/collider.h"

#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

namespace {
// Compares bytes, not values: 0 and -0 count as different, which at worst costs a full build.
template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

const WorldShape& Collider::ComputeWorldShape() const {
    const Transform& t = GetTransform();
    if (_shapeVersion == t.WorldVersion()) return _worldShape;
    const Vector3 position = t.Position();
    const Quaternion rotation = t.Rotation();
    const Vector3 scale = t.LossyScale();
    // A new world version does not say what changed, so the turn and scale are held against those
    // of the last full build.
    if (_shapeGeometryVersion == _geometryVersion && SameBits(rotation, _shapeRotation) && SameBits(scale, _shapeScale)) {
        // Only moved: the same sums as the full build below, less the parts that stand.
        WorldShape& s = _worldShape;
        const Vector3 c = position + _shapeOffset;
        switch (s.kind) {
            case WorldShape::Kind::Box:
                s.center = c;
                s.aabbMin = c - _shapeReach;
                s.aabbMax = c + _shapeReach;
                break;
            case WorldShape::Kind::Sphere:
                s.center = c;
                s.aabbMin = c - Vector3{s.radius};
                s.aabbMax = c + Vector3{s.radius};
                break;
            case WorldShape::Kind::Capsule:
                s.p0 = c - _shapeReach;
                s.p1 = c + _shapeReach;
                s.center = (s.p0 + s.p1) * 0.5f;
                s.aabbMin = glm::min(s.p0, s.p1) - Vector3{s.radius};
                s.aabbMax = glm::max(s.p0, s.p1) + Vector3{s.radius};
                break;
        }
        _shapeVersion = t.WorldVersion();
        return _worldShape;
    }
    const ShapeDesc d = Describe(scale);
    const Vector3 offset = rotation * d.center;
    const Vector3 c = position + offset;
    _shapeGeometryVersion = _geometryVersion;
    switch (d.kind) {
        case ShapeDesc::Kind::Box: {
            _worldShape = WorldShape::Box(c, rotation, d.halfExtents);
            Vector3 ext{0, 0, 0};
            // Half size of the turned box's bounds: half sizes 1, 2, 3 turned 90 degrees about z
            // give 2, 1, 3.
            for (int i = 0; i < 3; ++i) ext += glm::abs(_worldShape.axes[i]) * _worldShape.half[i];
            _shapeReach = ext;
            break;
        }
        case ShapeDesc::Kind::Sphere: _worldShape = WorldShape::Sphere(c, d.radius); break;
        case ShapeDesc::Kind::Capsule: {
            Vector3 axis{0, 0, 0};
            // From the centre to a cap's centre: height 2 and radius 0.5 give 0.5, while height
            // 0.8 would give -0.1 and is held at 0, a sphere.
            axis[d.direction] = std::max(0.0f, d.height * 0.5f - d.radius);
            const Vector3 e = rotation * axis;
            _worldShape = WorldShape::Capsule(c - e, c + e, d.radius);
            _shapeReach = e;
            break;
        }
        default:
            _worldShape = WorldShape::Sphere(c, 0);
            _shapeGeometryVersion = UINT32_MAX;  // not carried along: always built in full
            break;
    }
    _shapeRotation = rotation;
    _shapeScale = scale;
    _shapeOffset = offset;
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
    // Both marks are needed: with only the shape version spoiled, an unchanged turn and scale
    // would take the quick path and carry the old geometry along.
    _shapeVersion = UINT64_MAX;
    ++_geometryVersion;
    if (!_world) return;
    _world->_sweep.Touch(*this);
    _world->ColliderChanged(*this);
}

void Collider::WorldMayHaveChanged() {
    if (_world) _world->_sweep.Touch(*this);
}

void Collider::LayerChanged() {
    if (_world) _world->_sweep.Touch(*this);
}

}  // namespace Velmora::Platform
