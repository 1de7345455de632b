#pragma once
// One point of a spline as the chain reads it: where it is, which way the curve runs
// there, and how far along it lies (0 at the first node, 1 at the last, by length).
#include "platform/math/math.h"

namespace Velmora::Platform {

struct SplineSample {
    Vector3 position{0, 0, 0};
    Vector3 forward{0, 0, 1};
    Vector3 up{0, 1, 0};
    Vector3 right{1, 0, 0};
    double percent = 0;
};

}  // namespace Velmora::Platform
