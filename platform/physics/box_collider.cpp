/*
 * Turns the box's local size and centre into a scaled shape description, and calls Changed when
 * the size is set.
 */
#include "platform/physics/box_collider.h"

namespace Velmora::Platform {

BoxCollider::BoxCollider(const Vector3& size, const Vector3& center, bool isTrigger) : _size(size) {
    _center = center;
    _isTrigger = isTrigger;
}

void BoxCollider::SetSize(const Vector3& size) {
    _size = size;
    Changed();
}

ShapeDesc BoxCollider::Describe(const Vector3& lossyScale) const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Box;
    d.center = _center * lossyScale;
    // A mirroring scale must not give negative extents: size 2 at scale -3 gives 3.
    d.halfExtents = glm::abs(_size * lossyScale) * 0.5f;
    d.friction = _friction;
    d.bounciness = _bounciness;
    return d;
}

}  // namespace Velmora::Platform
