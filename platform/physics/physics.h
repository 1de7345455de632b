/*
 * Gives static access to the current world's ray casts, layer matrix and gravity. It holds no
 * state itself, so a setting belongs to whichever world is current at the call.
 */
#pragma once
// The game's 3D physics calls without a world at hand: they use PhysicsWorld::Current().
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics_world.h"
#include "platform/math/ray.h"
#include "platform/physics/raycast_hit.h"

namespace Velmora::Platform {

class Physics {
public:
    static constexpr float Infinity = PhysicsWorld::Infinity;

    // On a miss hit keeps its old contents, so test the result before reading it.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        uint32_t layerMask = LayerMask::DefaultRaycastLayers, bool hitTriggers = true);
    static bool Raycast(const Ray& ray, float maxDistance = Infinity, uint32_t layerMask = LayerMask::DefaultRaycastLayers);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static Vector3 Gravity();
    static void SetGravity(const Vector3& gravity);

private:
    static PhysicsWorld& World(const char* call);
};

}  // namespace Velmora::Platform
