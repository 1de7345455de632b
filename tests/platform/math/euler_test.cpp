#include "platform/math/math.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <cstring>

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
