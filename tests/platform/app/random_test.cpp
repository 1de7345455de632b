/*
 * Draws from generators with fixed seeds and checks the results by range, by spread and by
 * geometry, so a failing run can be repeated exactly. The tests build their own generators, and so
 * draws added to one test do not shift the sequence another one sees.
 */
#include "platform/app/random.h"

#include <gtest/gtest.h>

#include <array>

using Velmora::Platform::Random;

TEST(Random, IntegerRangesExcludeTheUpperBound) {
    Random r(7);
    std::array<int, 3> counts{};
    for (int i = 0; i < 30000; ++i) {
        const int v = r.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++counts[static_cast<size_t>(v)];
    }
    // Each value is expected 10000 times in 30000 draws with a standard deviation of about 82, so
    // the margin of 400 is nearly five deviations.
    for (int c : counts) EXPECT_NEAR(c, 10000, 400);
    // With equal bounds there is no value below the upper one, so the lower bound itself comes
    // back.
    EXPECT_EQ(r.Range(5, 5), 5);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(r.Range(4, 5), 4);
}

TEST(Random, FloatRangesStayWithinBothEnds) {
    Random r(3);
    float lo = 1, hi = 0;
    for (int i = 0; i < 100000; ++i) {
        const float v = r.Range(2.0f, 4.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 4.0f);
        lo = std::min(lo, r.Value());
        hi = std::max(hi, r.Value());
    }
    EXPECT_LT(lo, 1e-3f);
    EXPECT_GT(hi, 1 - 1e-3f);
    EXPECT_FLOAT_EQ(r.Range(1.5f, 1.5f), 1.5f);
}

TEST(Random, TheSameSeedGivesTheSameDraws) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 50; ++i) {
        const float x = a.Value();
        EXPECT_EQ(x, b.Value());
        differs |= x != c.Value();
    }
    EXPECT_TRUE(differs);
}

TEST(Random, UnitCircleDrawsLieInsideTheDisc) {
    Random r(9);
    for (int i = 0; i < 1000; ++i) {
        const auto p = r.InsideUnitCircle();
        ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
        const auto s = r.OnUnitSphere();
        ASSERT_NEAR(s.x * s.x + s.y * s.y + s.z * s.z, 1.0f, 1e-4f);
    }
}
