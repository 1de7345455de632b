#pragma once
// A half line from an origin along a unit direction (a camera ray through a screen point).
#include "platform/math/math.h"

namespace Velmora::Platform {

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Velmora::Platform
