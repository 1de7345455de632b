/*
 * Describes a sphere to the physics code as a solid scaled by its object, and reports radius
 * changes.
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Platform {

SphereCollider::SphereCollider(float radius, const Vector3& center, bool isTrigger) : _radius(radius) {
    _center = center;
    _isTrigger = isTrigger;
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    Changed();
}

ShapeDesc SphereCollider::Describe(const Vector3& lossyScale) const {
    const Vector3 s = glm::abs(lossyScale);
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Sphere;
    // The signed scale is used, so mirroring moves the offset across.
    d.center = _center * lossyScale;
    // Radius 0.5 at scale (1, -3, 2) gives 1.5.
    d.radius = std::fabs(_radius) * std::max({s.x, s.y, s.z});
    d.friction = _friction;
    d.bounciness = _bounciness;
    return d;
}

}  // namespace Velmora::Platform
