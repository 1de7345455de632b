/*
 * Forwards each static call to the newest living PhysicsWorld, looked up afresh on every call;
 * without one the call throws std::logic_error.
 */
#include "platform/physics/physics.h"

#include <stdexcept>
#include <string>

namespace Velmora::Platform {

// The call argument names the public function, so the message tells which use had no world.
PhysicsWorld& Physics::World(const char* call) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) throw std::logic_error(std::string(call) + " needs a PhysicsWorld, and none exists");
    return *w;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask, bool hitTriggers) {
    return World("Physics::Raycast").Raycast(ray, hit, maxDistance, layerMask, hitTriggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask) {
    // The hit is filled and dropped; with no hitTriggers argument, the default declared by
    // PhysicsWorld::Raycast applies.
    RaycastHit hit;
    return World("Physics::Raycast").Raycast(ray, hit, maxDistance, layerMask);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { World("Physics::IgnoreLayerCollision").IgnoreLayerCollision(a, b, ignore); }

bool Physics::GetIgnoreLayerCollision(int a, int b) { return World("Physics::GetIgnoreLayerCollision").GetIgnoreLayerCollision(a, b); }

Vector3 Physics::Gravity() { return World("Physics::Gravity").Gravity(); }

void Physics::SetGravity(const Vector3& gravity) { World("Physics::SetGravity").SetGravity(gravity); }

}  // namespace Velmora::Platform
