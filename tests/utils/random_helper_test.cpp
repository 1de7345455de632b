/*
 * Checks the random helpers with scripted draws, so that each outcome can be worked out by hand,
 * and with seeded generators where many draws are needed. The weighted pick is tested through
 * ExpectPicks, which looks at the chosen candidate and also at the range asked of the generator.
 * Further tests cover the shares over many draws, the random sign and the random direction.
 */
#include "utils/random_helper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "utils/scripted_random.h"

namespace Velmora::Utils {
namespace {

using Weights = SerializableDictionary<int, float>;
using Testing::ScriptedRandom;
using Testing::SeededRandom;

// Candidates 0, 1, 2 stand for outcomes a, b, c.
constexpr int A = 0, B = 1, C = 2;
constexpr int Nothing = 0;  // the empty value of an integer candidate

struct PickCase {
    const char* what;
    Weights weights;
    float draw;           // the r the generator returns
    float expectedTotal;  // the upper bound the pick must ask the generator for
    int expected;
};

// Exactly one float may be drawn per pick, from 0 up to the sum of the weights that count. The
// bounds are compared exactly, so the expected total has to be the same float that the running sum
// reaches.
void ExpectPicks(const PickCase& c) {
    ScriptedRandom rng;
    rng.values = {c.draw};
    EXPECT_EQ(RandomHelper::GetRandomItemFromProbabilities(c.weights, rng), c.expected) << c.what;
    ASSERT_EQ(rng.floatRanges.size(), 1u) << c.what;
    EXPECT_EQ(rng.floatRanges[0].first, 0.0f) << c.what;
    EXPECT_EQ(rng.floatRanges[0].second, c.expectedTotal) << c.what;
}

// Weights below 1e-13 are left out of both the total and the choice. With 1, -5 and 1 the total is
// 2, not -3, and a draw of 1.5 is past a's bound of 1, so c wins.
TEST(WeightedPick, ZeroNegativeAndTinyWeightsNeverWin) {
    const PickCase cases[] = {
        {"zero weight first, draw 0", {{A, 0.0f}, {B, 0.5f}, {C, 0.5f}}, 0.0f, 1.0f, B},
        {"zero weight first, draw total", {{A, 0.0f}, {B, 0.5f}, {C, 0.5f}}, 1.0f, 1.0f, C},
        {"negative weight first", {{A, -1.0f}, {B, 2.0f}, {C, 1.0f}}, 0.0f, 3.0f, B},
        {"negative weight between", {{A, 1.0f}, {B, -5.0f}, {C, 1.0f}}, 1.5f, 2.0f, C},
        {"weight below the threshold", {{A, 9e-14f}, {B, 1.0f}}, 0.0f, 1.0f, B},
        {"weight at the threshold counts", {{A, 1e-13f}, {B, 1.0f}}, 0.0f, 1.0f + 1e-13f, A},
        {"zero weight last", {{A, 1.0f}, {B, 1.0f}, {C, 0.0f}}, 2.0f, 2.0f, B},
    };
    for (const auto& c : cases) ExpectPicks(c);
}

// The running sums are 1, 3 and 4, and the first one that is not below the draw wins. nextafter
// gives the very next float, so the cases sit directly on either side of each bound.
TEST(WeightedPick, DrawOnABoundaryGoesToTheEarlierCandidate) {
    const Weights w{{A, 1.0f}, {B, 2.0f}, {C, 1.0f}};
    const PickCase cases[] = {
        {"draw 0", w, 0.0f, 4.0f, A},
        {"on a's upper boundary", w, 1.0f, 4.0f, A},
        {"just past a", w, std::nextafter(1.0f, 2.0f), 4.0f, B},
        {"on b's upper boundary", w, 3.0f, 4.0f, B},
        {"just past b", w, std::nextafter(3.0f, 4.0f), 4.0f, C},
    };
    for (const auto& c : cases) ExpectPicks(c);
}

// The draw may equal the total, so the last candidate has to accept its own upper bound.
TEST(WeightedPick, DrawOfTheTotalReturnsTheLastCandidate) {
    // Running sums are single precision, so the total is whatever float addition gives.
    const float total = (0.1f + 0.2f) + 0.3f;
    const PickCase cases[] = {
        {"fractions", {{A, 0.1f}, {B, 0.2f}, {C, 0.3f}}, total, total, C},
        {"weights above 1", {{A, 30.0f}, {B, 50.0f}, {C, 20.0f}}, 100.0f, 100.0f, C},
        {"single candidate", {{C, 7.0f}}, 7.0f, 7.0f, C},
    };
    for (const auto& c : cases) ExpectPicks(c);
}

// Even with nothing to choose, one draw from 0 to 0 is made, as ExpectPicks demands. The
// candidates here are 5, 6 and 7, so the empty value 0 can't be mistaken for one of them.
TEST(WeightedPick, NothingToPickGivesTheEmptyValue) {
    const PickCase cases[] = {
        {"empty", {}, 0.0f, 0.0f, Nothing},
        {"only a tiny weight", {{7, 1e-14f}}, 0.0f, 0.0f, Nothing},
        {"only zero and negative weights", {{5, 0.0f}, {6, -2.0f}}, 0.0f, 0.0f, Nothing},
    };
    for (const auto& c : cases) ExpectPicks(c);

    // For text candidates the empty value is the empty string, not the name whose weight is zero.
    ScriptedRandom rng;
    rng.values = {0.0f};
    const SerializableDictionary<std::string, float> named{{"Roulette", 0.0f}};
    EXPECT_EQ(RandomHelper::GetRandomItemFromProbabilities(named, rng), "");
}

TEST(WeightedPick, SharesFollowTheWeights) {
    // Seeded, so the outcome is fixed; the tolerance is several standard deviations wide.
    constexpr int Draws = 40'000;
    const struct { const char* what; Weights weights; std::map<int, double> shares; } cases[] = {
        {"four equal", {{0, 1.0f}, {1, 1.0f}, {2, 1.0f}, {3, 1.0f}}, {{0, 0.25}, {1, 0.25}, {2, 0.25}, {3, 0.25}}},
        {"one to three", {{0, 5.0f}, {1, 15.0f}}, {{0, 0.25}, {1, 0.75}}},
        {"switched-off middle", {{0, 1.0f}, {1, 0.0f}, {2, 1.0f}}, {{0, 0.5}, {2, 0.5}}},
    };
    for (const auto& c : cases) {
        // Each case starts from the same seed, so adding or moving a case leaves the others' draws
        // unchanged.
        SeededRandom rng(20240611u);
        std::map<int, int> counts;
        for (int i = 0; i < Draws; ++i) ++counts[RandomHelper::GetRandomItemFromProbabilities(c.weights, rng)];
        // Catches a candidate that should never be drawn, such as the switched-off 1, which the
        // loop over the expected shares would not notice.
        for (const auto& [candidate, count] : counts)
            EXPECT_TRUE(c.shares.count(candidate)) << c.what << ": picked " << candidate;
        // For a share of 0.5 over 40,000 draws the standard deviation is 0.0025, so 0.015 is six
        // of them. A candidate that was never drawn counts as 0 and fails.
        for (const auto& [candidate, share] : c.shares)
            EXPECT_NEAR(static_cast<double>(counts[candidate]) / Draws, share, 0.015) << c.what << ": " << candidate;
    }
}

// Exactly 0.5 already belongs to the positive side, and the upper end 1 is a valid draw.
TEST(RandomSign, BelowHalfIsMinusOne) {
    const struct { float value; int sign; } cases[] = {{0.0f, -1}, {0.49999f, -1}, {0.5f, 1}, {1.0f, 1}};
    for (const auto& c : cases) {
        ScriptedRandom rng;
        rng.values = {c.value};
        EXPECT_EQ(RandomHelper::Sign(rng), c.sign) << c.value;
    }
}

// The point (0.3, 0.4) has length 0.5, so dividing by it gives (0.6, 0.8). A point very near the
// centre, such as (-0.01, 0), must still reach full length.
TEST(RandomDirection, IsTheDiscPointScaledToLengthOne) {
    const struct { Platform::Vector2 disc, direction; } cases[] = {
        {{0.3f, 0.4f}, {0.6f, 0.8f}}, {{-0.01f, 0.0f}, {-1.0f, 0.0f}}, {{0.0f, -1.0f}, {0.0f, -1.0f}},
        {{0.0f, 0.0f}, {0.0f, 0.0f}},  // the centre has no direction; it must not turn into NaN
    };
    for (const auto& c : cases) {
        ScriptedRandom rng;
        rng.discPoints = {c.disc};
        const Platform::Vector2 d = RandomHelper::OnUnitCircle(rng);
        EXPECT_NEAR(d.x, c.direction.x, 1e-6f) << c.disc.x << ',' << c.disc.y;
        EXPECT_NEAR(d.y, c.direction.y, 1e-6f) << c.disc.x << ',' << c.disc.y;
    }

    // Scripted points cover only a few directions, so this checks the length over many drawn ones.
    // The seed is fixed, which keeps the result the same on each run.
    SeededRandom seeded(7u);
    for (int i = 0; i < 1'000; ++i) {
        const Platform::Vector2 d = RandomHelper::OnUnitCircle(seeded);
        ASSERT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), 1.0f, 1e-5f) << "draw " << i;
    }
}

}  // namespace
}  // namespace Velmora::Utils
