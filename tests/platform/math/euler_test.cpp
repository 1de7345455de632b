#include "platform/math/math.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using namespace Velmora::Platform;

namespace {

// Three turns, Z then X then Y, each built in full: what Euler must give bit for bit,
// since replays and saved runs depend on the exact rotations.
Quaternion ThreeTurns(const Vector3& degrees) {
    const Vector3 r = degrees * Math::Deg2Rad;
    return glm::angleAxis(r.y, Vector3{0, 1, 0}) * glm::angleAxis(r.x, Vector3{1, 0, 0}) *
           glm::angleAxis(r.z, Vector3{0, 0, 1});
}

bool SameBits(const Quaternion& a, const Quaternion& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The same bits part by part, where a NaN matches any NaN (which NaN comes out of a sum of
// NaNs depends only on the order of its operands).
bool SameBitsOrBothNaN(const Quaternion& a, const Quaternion& b) {
    for (int i = 0; i < 4; ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0 && !(std::isnan(a[i]) && std::isnan(b[i]))) return false;
    return true;
}

}  // namespace

TEST(EulerRotation, MatchesThreeFullTurnsBitForBit) {
    const Vector3 cases[] = {
        {0, 0, 0},        {0, 90, 0},      {0, -90, 0},      {90, 0, 0},     {0, 0, 1440},
        {0, 0, -720},     {30, 0, 0},      {-30, 0, 45},     {0, 180, -180}, {12.5f, 250, 0},
        {-0.0f, 0, 0},    {0, -0.0f, 0},   {0, 0, -0.0f},    {-0.0f, -0.0f, -0.0f},
        {1e-30f, 0, 0},   {0, 0, 1e-30f},  {33, 66, 99},     {-359.9f, 0.001f, 0},
    };
    for (const Vector3& c : cases) {
        const Quaternion got = Math::Euler(c);
        const Quaternion want = ThreeTurns(c);
        EXPECT_TRUE(SameBits(got, want)) << c.x << ", " << c.y << ", " << c.z << ": got (" << got.w << ", " << got.x
                                         << ", " << got.y << ", " << got.z << "), want (" << want.w << ", " << want.x
                                         << ", " << want.y << ", " << want.z << ")";
    }
}

// Every mix of turning and still axes, with angles where the signs of zero parts, tiny
// sines and cancelling products decide the bits.
TEST(EulerRotation, MatchesThreeFullTurnsForEveryMixOfAxes) {
    const float angles[] = {0.0f,   -0.0f,   1e-30f, -1e-30f, 1e-10f, -3e-9f,  1e-6f,   0.5f,  -0.5f,
                            30.0f,  45.0f,   -45.0f, 89.99f,  90.0f,  -90.0f,  135.0f,  180.0f, -180.0f,
                            270.0f, 359.9f,  360.0f, -360.0f, 720.0f, -1800.0f, 1440.5f, 1e6f,  -3.3e7f,
                            std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    int mismatches = 0;
    for (float x : angles)
        for (float y : angles)
            for (float z : angles) {
                const Vector3 c{x, y, z};
                if (SameBitsOrBothNaN(Math::Euler(c), ThreeTurns(c))) continue;
                if (++mismatches <= 10) ADD_FAILURE() << "differs at " << x << ", " << y << ", " << z;
            }
    EXPECT_EQ(mismatches, 0);
}

TEST(EulerRotation, MatchesThreeFullTurnsAcrossASweepOfAngles) {
    // A fixed walk over a wide range, each axis turning or held at +0 or -0.
    uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    int mismatches = 0;
    for (int i = 0; i < 60000; ++i) {
        Vector3 c;
        for (int a = 0; a < 3; ++a) {
            const float pick = next();
            c[a] = pick < 0.2f ? 0.0f : pick < 0.3f ? -0.0f : (next() - 0.5f) * 4000.0f;
        }
        if (SameBits(Math::Euler(c), ThreeTurns(c))) continue;
        if (++mismatches <= 10) ADD_FAILURE() << "differs at " << c.x << ", " << c.y << ", " << c.z;
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(EulerRotation, TurnsAboutEachAxisTheGameWay) {
    // +90 degrees about y takes forward (+z) to right (+x); about x takes forward to down.
    const struct {
        Vector3 degrees;
        Vector3 forwardGoesTo;
    } cases[] = {
        {{0, 90, 0}, {1, 0, 0}},
        {{0, -90, 0}, {-1, 0, 0}},
        {{90, 0, 0}, {0, -1, 0}},
        {{0, 0, 90}, {0, 0, 1}},
        {{0, 180, 0}, {0, 0, -1}},
    };
    for (const auto& c : cases) {
        const Vector3 f = Math::Euler(c.degrees) * Vector3{0, 0, 1};
        EXPECT_NEAR(f.x, c.forwardGoesTo.x, 1e-5f) << c.degrees.x << ", " << c.degrees.y << ", " << c.degrees.z;
        EXPECT_NEAR(f.y, c.forwardGoesTo.y, 1e-5f) << c.degrees.x << ", " << c.degrees.y << ", " << c.degrees.z;
        EXPECT_NEAR(f.z, c.forwardGoesTo.z, 1e-5f) << c.degrees.x << ", " << c.degrees.y << ", " << c.degrees.z;
    }
}
