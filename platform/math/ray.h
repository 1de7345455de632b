#pragma once
// A half-line in world space: an origin and a unit direction.
#include "platform/math/math.h"

namespace Velmora::Platform {

struct Ray {
    Ray() = default;
    // The direction is normalised here, so distances along the ray are world units.
    Ray(const Vector3& origin, const Vector3& direction) : origin(origin), direction(Math::Normalized(direction)) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }

    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};
};

}  // namespace Velmora::Platform
