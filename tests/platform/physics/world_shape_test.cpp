// The exact overlap of two boxes, as the trigger pass decides touches with it: deep
// overlaps (which it settles from the boxes' inner balls or from the point halfway
// between their centres lying inside both), faces just touching or just
// apart, turned boxes whose bounds overlap while the solids do not, and crossing plates
// whose inner balls are too thin to say anything. Either order gives the same answer.
#include "platform/physics/world_shape.h"

#include <gtest/gtest.h>

using namespace Velmora::Platform;

TEST(WorldShapeOverlap, BoxesTouchExactlyWhenTheSolidsShareAPoint) {
    const Quaternion none{1, 0, 0, 0};
    const Quaternion quarterY = Math::Euler({0, 45, 0});
    const Quaternion quarterX = Math::Euler({45, 0, 0});
    const Quaternion tilted = Math::Euler({0, 0, 30});
    const Vector3 chip{0.36f, 0.24f, 0.36f};  // a chip's half extents
    const struct {
        const char* name;
        WorldShape a, b;
        bool overlap;
    } cases[] = {
        {"same place", WorldShape::Box({0, 0, 0}, none, chip), WorldShape::Box({0, 0, 0}, none, chip), true},
        {"stacked, sharing most of their height", WorldShape::Box({0, 0, 0}, none, chip),
         WorldShape::Box({0.05f, 0.4f, 0}, quarterY, chip), true},
        {"faces touching", WorldShape::Box({0, 0, 0}, none, {0.5f, 0.5f, 0.5f}),
         WorldShape::Box({1, 0, 0}, none, {0.5f, 0.5f, 0.5f}), true},
        {"faces just apart", WorldShape::Box({0, 0, 0}, none, {0.5f, 0.5f, 0.5f}),
         WorldShape::Box({1.001f, 0, 0}, none, {0.5f, 0.5f, 0.5f}), false},
        // A cube turned 45 degrees reaches 0.707 along x and z; beside another's corner the
        // bounds overlap while the solids stay apart.
        {"turned cube beside a corner", WorldShape::Box({0, 0, 0}, quarterY, {0.5f, 0.5f, 0.5f}),
         WorldShape::Box({0.95f, 0, 0.95f}, none, {0.5f, 0.5f, 0.5f}), false},
        {"turned cube's corner into a face", WorldShape::Box({0, 0, 0}, quarterY, {0.5f, 0.5f, 0.5f}),
         WorldShape::Box({1.15f, 0, 0}, none, {0.5f, 0.5f, 0.5f}), true},
        // A long bar tilted 30 degrees under a small box: their centres are close, but only
        // the thinnest extent of each says anything about a sure overlap.
        {"small box just above a tilted bar", WorldShape::Box({0, 0, 0}, tilted, {2, 0.1f, 0.1f}),
         WorldShape::Box({0, 0.3f, 0}, none, {0.1f, 0.1f, 0.1f}), false},
        {"small box on a tilted bar", WorldShape::Box({0, 0, 0}, tilted, {2, 0.1f, 0.1f}),
         WorldShape::Box({0, 0.2f, 0}, none, {0.1f, 0.1f, 0.1f}), true},
        // Far apart for their inner balls, yet the point halfway between them lies in both.
        {"a bar's end lying on a wide plate", WorldShape::Box({0, 0, 0}, none, {2, 0.1f, 0.1f}),
         WorldShape::Box({1.5f, 0.1f, 0}, quarterY, {1, 0.05f, 1}), true},
        {"thin plates crossing at their centres", WorldShape::Box({0, 0, 0}, none, {2, 0.01f, 2}),
         WorldShape::Box({0, 0, 0}, quarterX, {2, 0.01f, 2}), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WorldShape::Overlap(c.a, c.b), c.overlap) << c.name;
        EXPECT_EQ(WorldShape::Overlap(c.b, c.a), c.overlap) << c.name << ", the other way round";
    }
}
