#pragma once
// A collider's solid as a rigid-body backend builds it: a primitive in the body's
// frame, already scaled by the object's scale.
#include "platform/math/math.h"

#include <cstdint>

namespace Velmora::Platform {

struct ShapeDesc {
    enum class Kind : uint8_t { Box, Sphere, Capsule };

    Kind kind = Kind::Box;
    Vector3 center{0, 0, 0};         // offset in the body's frame
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
    float radius = 0.5f;             // sphere, capsule
    float height = 2.0f;             // capsule: total, caps included
    int direction = 1;               // capsule axis: 0 x, 1 y, 2 z
    float friction = 0.6f;
    float bounciness = 0.0f;
};

}  // namespace Velmora::Platform
