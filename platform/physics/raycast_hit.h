#pragma once
// What a 3D ray cast found: the first surface along the ray.
#include "platform/math/math.h"

namespace Velmora::Platform {

class Collider;

struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};   // of the surface that was hit, pointing out of the collider
    float distance = 0;        // from the ray's origin, world units
    Collider* collider = nullptr;  // valid only until the scene changes; keep a Ref to hold on
};

}  // namespace Velmora::Platform
