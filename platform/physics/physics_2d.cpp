/*
 * Passes the ray to the newest living PhysicsWorld, which normalises the direction; throws
 * std::logic_error when there is none.
 */
#include "platform/physics/physics_2d.h"

#include <stdexcept>

namespace Velmora::Platform {

RaycastHit2D Physics2D::Raycast(const Vector2& origin, const Vector2& direction, float distance, uint32_t layerMask) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) throw std::logic_error("Physics2D::Raycast needs a PhysicsWorld, and none exists");
    return w->Raycast2D(origin, direction, distance, layerMask);
}

}  // namespace Velmora::Platform
