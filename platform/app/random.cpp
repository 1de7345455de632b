/*
 * Produces repeatable random draws from four words of state. NextU64 advances the state,
 * UniformBelow turns its output into an unbiased integer, and the float, integer, shape and
 * rotation draws are built on those. The number and order of draws are part of what a seed
 * reproduces.
 */
#include "platform/app/random.h"

#include <cmath>

namespace Velmora::Platform {

static uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

void Random::Seed(uint64_t seed) {
    uint64_t x = seed;
    // Mixing one seed into four words keeps the state from being all zero, even for seed 0; the
    // generator could never leave that state.
    for (auto& s : _s) s = SplitMix(x);
}

uint64_t Random::NextU64() {
    // xoshiro256**
    const uint64_t result = Rotl(_s[1] * 5, 7) * 9;
    const uint64_t t = _s[1] << 17;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 45);
    return result;
}

float Random::Value() {
    // 24 bits over 2^24 - 1 steps: both 0 and 1 are reachable.
    constexpr uint64_t steps = (1u << 24) - 1;
    return static_cast<float>(static_cast<double>(UniformBelow(steps + 1)) / static_cast<double>(steps));
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

int Random::Range(int a, int b) {
    if (a == b) return a;
    // A reversed range still includes a and excludes b: Range(5, 2) gives 5, 4 or 3.
    if (b < a) return a - static_cast<int>(UniformBelow(static_cast<uint64_t>(int64_t{a} - b)));
    return a + static_cast<int>(UniformBelow(static_cast<uint64_t>(int64_t{b} - a)));
}

// The bound must not be zero. For a bound of 10 the remainder is 5, so the top six 64-bit values
// are redrawn and each digit stays equally likely.
uint64_t Random::UniformBelow(uint64_t bound) {
    // Rejection keeps the draw unbiased.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    uint64_t x;
    do x = NextU64();
    while (x >= limit);
    return x % bound;
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        // Points in the square's corners are redrawn, which keeps the density even across the
        // disc.
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        const Vector3 p = InsideUnitSphere();
        const float len = glm::length(p);
        // Dividing by a length near zero would give a poor direction, so such points are redrawn.
        if (len > 1e-4f) return p / len;
    }
}

Quaternion Random::RotationUniform() {
    const float u1 = Value(), u2 = Value() * 2 * Math::Pi, u3 = Value() * 2 * Math::Pi;
    const float a = std::sqrt(1 - u1), b = std::sqrt(u1);
    return glm::normalize(Quaternion{a * std::cos(u2), a * std::sin(u2), b * std::sin(u3), b * std::cos(u3)});
}

}  // namespace Velmora::Platform
