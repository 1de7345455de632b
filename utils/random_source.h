#pragma once
#include <concepts>

#include "platform/math/math.h"

namespace Velmora::Utils {

// What the helpers need from a random number generator: the engine's seeded random
// class satisfies it, and tests hand in scripted or seeded stand-ins to force exact draws.
// Value() and Range(float, float) include both ends; Range(int, int) includes the lower
// bound and excludes the upper one (equal bounds give the bound).
template <class Rng>
concept RandomSource = requires(Rng& rng, float a, float b, int i, int j) {
    { rng.Value() } -> std::convertible_to<float>;
    { rng.Range(a, b) } -> std::convertible_to<float>;
    { rng.Range(i, j) } -> std::convertible_to<int>;
    { rng.InsideUnitCircle() } -> std::convertible_to<Platform::Vector2>;
};

}  // namespace Velmora::Utils
