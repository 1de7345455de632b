// Sums and products of coins, payouts and levels stop at the limits instead of wrapping.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "utils/saturating_math.h"

using Velmora::Utils::SaturatingMath;

namespace {
constexpr int64_t Max64 = std::numeric_limits<int64_t>::max();
constexpr int64_t Min64 = std::numeric_limits<int64_t>::min();
constexpr int32_t Max32 = std::numeric_limits<int32_t>::max();
constexpr int32_t Min32 = std::numeric_limits<int32_t>::min();
}  // namespace

TEST(SaturatingMath, SumsStopAtTheLimits) {
    // Max64 + Min64 is -1: operands of opposite sign can't overflow, so no limit applies.
    const struct {
        int64_t a, b, sum;
    } cases64[] = {
        {250, 500, 750}, {Max64, 1, Max64}, {Max64 - 10, 500, Max64}, {Min64, -1, Min64},
        {Max64, Min64, -1}, {-5, 3, -2},
    };
    for (const auto& c : cases64) EXPECT_EQ(SaturatingMath::Add(c.a, c.b), c.sum) << c.a << " + " << c.b;
    // 32-bit operands have to stop at the 32-bit limits, although the sum 2147483648 would fit in
    // 64 bits.
    const struct {
        int32_t a, b, sum;
    } cases32[] = {{Max32, 1, Max32}, {Max32 - 1, 5, Max32}, {Min32, -1, Min32}, {1, 1, 2}};
    for (const auto& c : cases32) EXPECT_EQ(SaturatingMath::Add(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST(SaturatingMath, ProductsStopAtTheLimitWithTheProductsSign) {
    // The limit follows the sign of the true product. 2147483647 * 100 * 2147483647 is about
    // 4.6e20, far above the 64-bit maximum of about 9.2e18. Min64 * -1 would be 2^63, one more
    // than Max64, so it stops at Max64.
    const struct {
        int64_t a, b, product;
    } cases[] = {
        {8, 1'000, 8'000},
        {int64_t{Max32} * 100, Max32, Max64},  // a multiplier of INT_MAX times a large count and income
        {-int64_t{Max32} * 100, Max32, Min64},
        {-Max64, -2, Max64},
        {Min64, -1, Max64},
        {0, Max64, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(SaturatingMath::Multiply(c.a, c.b), c.product) << c.a << " * " << c.b;
}

TEST(SaturatingMath, NarrowingKeepsTheNearestLimit) {
    // One above Max32 stays at Max32, where a plain cast would wrap to Min32.
    const struct {
        int64_t value;
        int32_t narrowed;
    } cases[] = {{5, 5}, {-5, -5}, {int64_t{Max32} + 1, Max32}, {Max64, Max32}, {Min64, Min32}, {Min32, Min32}};
    for (const auto& c : cases) EXPECT_EQ(SaturatingMath::Narrow<int32_t>(c.value), c.narrowed) << c.value;
}
