/*
 * Registers flat colliders with their scene system's physics world and projects the transform's
 * world pose onto the x-y plane for the shapes' ray tests.
 */
#include "platform/physics/collider_2d.h"

#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"

#include <cmath>

namespace Velmora::Platform {

void Collider2D::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(System())) w->Register(*this);
}

void Collider2D::OnDisable() {
    if (_world) _world->Unregister(*this);
}

Vector2 Collider2D::WorldCenter() const {
    const Vector3 p = GetTransform().TransformPoint(Vector3{_offset, 0});
    return {p.x, p.y};
}

float Collider2D::WorldAngle() const {
    // A quarter turn about z takes this axis to (0, 1), an angle of pi/2.
    const Vector3 right = GetTransform().Rotation() * Vector3{1, 0, 0};
    return std::atan2(right.y, right.x);
}

Vector2 Collider2D::WorldScale() const {
    const Vector3 s = GetTransform().LossyScale();
    return {std::fabs(s.x), std::fabs(s.y)};
}

}  // namespace Velmora::Platform
