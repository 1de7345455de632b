#pragma once
// What a 2D ray cast found; reads false when nothing was hit.
#include "platform/math/math.h"

namespace Velmora::Platform {

class Collider2D;

struct RaycastHit2D {
    Vector2 point{0, 0};
    Vector2 normal{0, 0};
    float distance = 0;
    float fraction = 0;  // distance / the cast's length (0 for an unbounded cast)
    Collider2D* collider = nullptr;

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace Velmora::Platform
