/*
 * Stores a capsule's local size and turns it into a scaled shape description. Each setter ends in
 * Changed(), which voids the cached world shape and has the world rebuild the body made from it.
 */
#include "platform/physics/capsule_collider.h"

#include "platform/scene/game_object.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Velmora::Platform {

CapsuleCollider::CapsuleCollider(float radius, float height, int direction, const Vector3& center, bool isTrigger)
    : _radius(radius), _height(height) {
    _center = center;
    _isTrigger = isTrigger;
    SetDirection(direction);
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    Changed();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    Changed();
}

void CapsuleCollider::SetDirection(int direction) {
    // Rejected before the store, since Describe indexes a vector with this value.
    if (direction < 0 || direction > 2)
        throw std::out_of_range("CapsuleCollider direction " + std::to_string(direction) + " is not 0 (x), 1 (y) or 2 (z)");
    _direction = direction;
    Changed();
}

ShapeDesc CapsuleCollider::Describe(const Vector3& lossyScale) const {
    const Vector3 s = glm::abs(lossyScale);
    // The two axes across the capsule. With direction 1, a is z and b is x: radius 0.5, height 2
    // and scale (2, 3, 1) give radius 1 and height 6.
    const int a = (_direction + 1) % 3, b = (_direction + 2) % 3;
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Capsule;
    d.center = _center * lossyScale;
    d.radius = std::fabs(_radius) * std::max(s[a], s[b]);
    d.height = std::max(std::fabs(_height) * s[_direction], 2.0f * d.radius);
    d.direction = _direction;
    d.friction = _friction;
    d.bounciness = _bounciness;
    return d;
}

}  // namespace Velmora::Platform
