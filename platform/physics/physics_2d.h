#pragma once
// The game's 2D ray casts without a world at hand: they use PhysicsWorld::Current().
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit_2d.h"

namespace Velmora::Platform {

class Physics2D {
public:
    static RaycastHit2D Raycast(const Vector2& origin, const Vector2& direction, float distance = PhysicsWorld::Infinity,
                                uint32_t layerMask = LayerMask::DefaultRaycastLayers);
};

}  // namespace Velmora::Platform
