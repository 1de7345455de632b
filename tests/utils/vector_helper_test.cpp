/*
 * Checks small vector helpers: masking components, moving between two and three dimensions,
 * turning about an axis, and testing a point against a box. Masks and projections only copy
 * components or zero them, so they are compared exactly. Rotation involves rounding and goes
 * through a tolerant comparison instead.
 */
#include "utils/vector_helper.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Velmora::Utils {
namespace {

using Platform::Vector2;
using Platform::Vector3;

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected) {
    // The tolerance is absolute and applies to each component on its own. A NaN fails, because
    // comparisons with it are false.
    if (std::fabs(actual.x - expected.x) <= 1e-5f && std::fabs(actual.y - expected.y) <= 1e-5f &&
        std::fabs(actual.z - expected.z) <= 1e-5f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST(VectorHelper, ScalingKeepsOnlyTheMaskedComponents) {
    const Vector3 v{2, -3, 5};
    // Function pointers let one loop run the six masks on the same vector; its components differ,
    // so a swapped one shows up.
    const struct { const char* name; Vector3 (*scale)(const Vector3&); Vector3 expected; } cases[] = {
        {"ZeroOneOne", VectorHelper::ScaleWithZeroOneOne, {0, -3, 5}},
        {"OneZeroOne", VectorHelper::ScaleWithOneZeroOne, {2, 0, 5}},
        {"OneOneZero", VectorHelper::ScaleWithOneOneZero, {2, -3, 0}},
        {"ZeroZeroOne", VectorHelper::ScaleWithZeroZeroOne, {0, 0, 5}},
        {"OneZeroZero", VectorHelper::ScaleWithOneZeroZero, {2, 0, 0}},
        {"ZeroOneZero", VectorHelper::ScaleWithZeroOneZero, {0, -3, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.scale(v), c.expected) << c.name;
}

TEST(VectorHelper, ProjectionsPickAndPlaceComponents) {
    const Vector3 v{1, 2, 3};
    EXPECT_EQ(VectorHelper::XY(v), (Vector2{1, 2}));
    EXPECT_EQ(VectorHelper::XZ(v), (Vector2{1, 3}));
    EXPECT_EQ(VectorHelper::YZ(v), (Vector2{2, 3}));
    // The overload taking a Vector2 goes the other way and fills the unused axis with 0. For YX
    // the first component lands in y and the second in z.
    EXPECT_EQ(VectorHelper::XZ(Vector2{4, 5}), (Vector3{4, 0, 5}));
    EXPECT_EQ(VectorHelper::YX(Vector2{4, 5}), (Vector3{0, 4, 5}));
}

TEST(VectorHelper, RotateTurnsByDegreesAboutTheAxis) {
    // The signs fix the direction of the turn: +90 about y takes +x to -z and +z to +x. The axis
    // is normalised first, so (0, 5, 0) acts like (0, 1, 0), and a zero axis returns the vector
    // unchanged.
    const struct { Vector3 v, axis; float angle; Vector3 expected; } cases[] = {
        {{1, 0, 0}, {0, 1, 0}, 90, {0, 0, -1}},
        {{1, 0, 0}, {0, 5, 0}, 90, {0, 0, -1}},  // axis length does not scale the turn
        {{0, 0, 1}, {0, 1, 0}, 90, {1, 0, 0}},
        {{1, 0, 0}, {0, 0, 1}, 180, {-1, 0, 0}},
        {{0, 1, 0}, {1, 0, 0}, -90, {0, 0, -1}},
        {{1, 2, 3}, {0, 1, 0}, 360, {1, 2, 3}},
        {{1, 2, 3}, {0, 0, 0}, 45, {1, 2, 3}},  // no axis, no turn
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Near(VectorHelper::Rotate(c.v, c.axis, c.angle), c.expected)) << c.angle;
}

TEST(VectorHelper, RangeBoundsAreInclusiveInEveryComponent) {
    const Vector3 min{-1, 0, 2}, max{1, 3, 4};
    const struct { Vector3 v; bool in; } cases[] = {
        {{0, 1, 3}, true},    {{-1, 0, 2}, true},   {{1, 3, 4}, true},
        {{1.001f, 1, 3}, false}, {{0, -0.001f, 3}, false}, {{0, 1, 4.001f}, false}, {{0, 1, 1.999f}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VectorHelper::IsInRange(c.v, min, max), c.in) << c.v.x << ',' << c.v.y << ',' << c.v.z;
        // The 2D check drops y, so its answer is worked out here and not taken from the table: (0,
        // -0.001, 3) is outside in 3D, but its (0, 3) is inside.
        EXPECT_EQ(VectorHelper::IsInRange(Vector2{c.v.x, c.v.z}, Vector2{min.x, min.z}, Vector2{max.x, max.z}),
                  c.v.x >= min.x && c.v.x <= max.x && c.v.z >= min.z && c.v.z <= max.z)
            << "2D " << c.v.x << ',' << c.v.z;
    }
}

}  // namespace
}  // namespace Velmora::Utils
