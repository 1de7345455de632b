#include "platform/math/animation_curve.h"

#include <gtest/gtest.h>

using namespace Velmora::Platform;

TEST(AnimationCurve, EmptyReadsZeroAndOneKeyIsConstant) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    const AnimationCurve one({{2.0f, 7.0f, 3.0f, 3.0f}});
    for (float t : {-10.0f, 2.0f, 2.5f, 100.0f}) EXPECT_EQ(one.Evaluate(t), 7.0f) << t;
}

TEST(AnimationCurve, HoldsTheEndValuesOutsideTheKeys) {
    // Steep tangents would overshoot if the ends were extrapolated.
    const AnimationCurve c({{1.0f, 2.0f, 50.0f, 50.0f}, {3.0f, 6.0f, 50.0f, 50.0f}});
    EXPECT_EQ(c.Evaluate(0.0f), 2.0f);
    EXPECT_EQ(c.Evaluate(-5.0f), 2.0f);
    EXPECT_EQ(c.Evaluate(3.0f), 6.0f);
    EXPECT_EQ(c.Evaluate(9.0f), 6.0f);
}

TEST(AnimationCurve, JoinsKeysWithHermiteSegmentsThatUseTheTimeSpan) {
    // Segment over [0, 2]: v0 = 0, out0 = 1, v1 = 4, in1 = 3. At s = 0.25 the basis gives
    // h00 = 0.84375, h10 = 0.140625, h01 = 0.15625, h11 = -0.046875, each tangent scaled by dt = 2.
    const AnimationCurve c({{0.0f, 0.0f, 0.0f, 1.0f}, {2.0f, 4.0f, 3.0f, 0.0f}});
    EXPECT_NEAR(c.Evaluate(0.5f), 0.140625f * 2 * 1 + 0.15625f * 4 + (-0.046875f) * 2 * 3, 1e-6f);
    EXPECT_NEAR(c.Evaluate(0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(c.Evaluate(2.0f), 4.0f, 1e-6f);
}

TEST(AnimationCurve, KeysAreKeptInTimeOrder) {
    AnimationCurve c({{2.0f, 20.0f, 0, 0}, {0.0f, 0.0f, 0, 0}});
    EXPECT_EQ(c.AddKey(1.0f, 10.0f), 1);
    ASSERT_EQ(c.Length(), 3);
    EXPECT_EQ(c.Keys()[0].time, 0.0f);
    EXPECT_EQ(c.Keys()[2].time, 2.0f);
    c.AddKey(1.0f, 11.0f);  // same time replaces
    EXPECT_EQ(c.Length(), 3);
    EXPECT_EQ(c.Evaluate(1.0f), 11.0f);
}

TEST(AnimationCurve, HelpersShapeTheirSegment) {
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 4, 8);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 4, 8);
    const AnimationCurve constant = AnimationCurve::Constant(0, 4, 3);
    const struct { float t; float linear; float constant; } cases[] = {
        {0.0f, 0.0f, 3.0f}, {1.0f, 2.0f, 3.0f}, {2.0f, 4.0f, 3.0f}, {3.0f, 6.0f, 3.0f}, {4.0f, 8.0f, 3.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(linear.Evaluate(c.t), c.linear, 1e-5f) << c.t;
        EXPECT_NEAR(constant.Evaluate(c.t), c.constant, 1e-6f) << c.t;
    }
    // Ease in-out: slower than the line in the first half, faster in the second,
    // passing the middle at the same point.
    EXPECT_LT(ease.Evaluate(1.0f), linear.Evaluate(1.0f));
    EXPECT_GT(ease.Evaluate(3.0f), linear.Evaluate(3.0f));
    EXPECT_NEAR(ease.Evaluate(2.0f), 4.0f, 1e-5f);
    EXPECT_NEAR(ease.Evaluate(0.01f), 0.0f, 1e-3f);  // leaves flat
}
