#pragma once
// The game's one seeded random source. Float ranges include both ends; integer
// ranges include the lower bound and exclude the upper one, and a range of one value
// returns it. The generator is our own, so a seed gives the same draws everywhere.
#include "platform/math/math.h"

#include <cstdint>

namespace Velmora::Platform {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }

    void Seed(uint64_t seed);
    uint64_t NextU64();

    float Value();                   // [0, 1]
    float Range(float a, float b);   // [a, b]
    int Range(int a, int b);         // [a, b); a when a == b
    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();
    Quaternion RotationUniform();

private:
    uint64_t UniformBelow(uint64_t bound);
    uint64_t _s[4]{};
};

}  // namespace Velmora::Platform
