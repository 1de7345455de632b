// How the slot machine turns a weighted match kind into three wheel stops.
#include <algorithm>
#include <array>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "finish_test_support.h"

using namespace Velmora;
using namespace Velmora::Game;
using Velmora::Game::Testing::Weights;

namespace {

using Stops = FinishBlockEntity::Stops;

// Two different edges can show the same picture, so tests about what the player sees compare these
// picture ids and not the raw stops.
std::array<int, 3> PicturesOf(const Stops& stops) {
    return {FinishBlockEntity::WheelImageIds[static_cast<size_t>(stops[0])],
            FinishBlockEntity::WheelImageIds[static_cast<size_t>(stops[1])],
            FinishBlockEntity::WheelImageIds[static_cast<size_t>(stops[2])]};
}

}  // namespace

TEST(SlotMachineDraw, EveryPictureStopsOnTheFirstEdgeThatShowsIt) {
    // The list jumps from 4 to 9: picture 5 stops on edge 9. Edges 5 to 8 only repeat pictures
    // that an earlier edge already shows, so no picture has its first edge there.
    const int expected[FinishBlockEntity::PictureAmount] = {0, 1, 2, 3, 4, 9, 10, 11};
    for (int picture = 0; picture < FinishBlockEntity::PictureAmount; ++picture)
        EXPECT_EQ(FinishBlockEntity::StopEdgeOf(picture), expected[picture]) << "picture " << picture;
    // Valid pictures run from 0 to 7, so 8 is the first index past the end.
    EXPECT_THROW(FinishBlockEntity::StopEdgeOf(8), std::out_of_range);
}

TEST(SlotMachineDraw, ThreeOfAKindStopsAllWheelsOnOneEdge) {
    Platform::Random random(11);
    std::set<int> edges;
    for (int i = 0; i < 400; ++i) {
        // Kind 3 holds all the weight, so each draw has to be a triple.
        const Stops s = FinishBlockEntity::CalculateRandomIndices(Weights({{1, 0}, {2, 0}, {3, 1}}), random);
        ASSERT_EQ(s[0], s[1]) << "draw " << i;
        ASSERT_EQ(s[1], s[2]) << "draw " << i;
        edges.insert(s[0]);
    }
    // The set must match exactly. With eight pictures and 400 draws, an even choice gives each
    // about 50 triples.
    EXPECT_EQ(edges, (std::set<int>{0, 1, 2, 3, 4, 9, 10, 11})) << "every picture can make the triple";
}

TEST(SlotMachineDraw, NoMatchShowsThreeDifferentPictures) {
    Platform::Random random(12);
    for (int i = 0; i < 400; ++i) {
        const auto p = PicturesOf(FinishBlockEntity::CalculateRandomIndices(Weights({{1, 1}, {2, 0}, {3, 0}}), random));
        ASSERT_TRUE(p[0] != p[1] && p[1] != p[2] && p[0] != p[2]) << p[0] << p[1] << p[2] << " at draw " << i;
    }
}

TEST(SlotMachineDraw, APairSitsOnWheelsZeroAndOneOrZeroAndTwoNeverOnOneAndTwo) {
    Platform::Random random(13);
    std::map<std::string, int> seen;
    for (int i = 0; i < 900; ++i) {
        // The table lists kind 2 alone; kinds left out need no zero entry.
        const auto p = PicturesOf(FinishBlockEntity::CalculateRandomIndices(Weights({{2, 1}}), random));
        ASSERT_FALSE(p[0] == p[1] && p[1] == p[2]) << "draw " << i;
        // The order of the checks narrows the cases: no triple, then no pair on wheels 1 and 2,
        // which leaves just the two patterns accepted below.
        ASSERT_FALSE(p[1] == p[2]) << "a pair on wheels 1 and 2 at draw " << i;
        ASSERT_TRUE(p[0] == p[1] || p[0] == p[2]) << "no pair at draw " << i;
        ++seen[p[0] == p[1] ? "wheels 0 and 1" : "wheels 0 and 2"];
    }
    // Two patterns of three put the pair on wheels 0 and 1.
    EXPECT_NEAR(seen["wheels 0 and 1"] / 900.0, 2.0 / 3.0, 0.06);
    // An allowance of 0.06 is 54 of the 900 draws, against an expected count of 300.
    EXPECT_NEAR(seen["wheels 0 and 2"] / 900.0, 1.0 / 3.0, 0.06);
}

TEST(SlotMachineDraw, NoWheelEverStopsOnEdgesFiveToEight) {
    Platform::Random random(14);
    std::set<int> stops;
    for (int i = 0; i < 3000; ++i)
        for (int edge : FinishBlockEntity::CalculateRandomIndices(SlotMachineJSONModel::Default().Probabilities(), random))
            stops.insert(edge);
    // Equality checks both sides: edges 5 to 8 stay out, and each of the other eight turns up at
    // least once.
    EXPECT_EQ(stops, (std::set<int>{0, 1, 2, 3, 4, 9, 10, 11}));
}

TEST(SlotMachineDraw, MatchKindsComeUpAsOftenAsTheirWeightsSay) {
    Platform::Random random(15);
    std::map<int, int> kinds;
    const int draws = 6000;
    for (int i = 0; i < draws; ++i) {
        const Stops s = FinishBlockEntity::CalculateRandomIndices(Weights({{1, 0.55f}, {2, 0.35f}, {3, 0.1f}}), random);
        // Counting distinct edges is enough here, because a picture has one fixed stop edge.
        const int distinct = static_cast<int>(std::set<int>(s.begin(), s.end()).size());
        ++kinds[4 - distinct];  // 3 distinct stops: kind 1; 2: kind 2; 1: kind 3
    }
    EXPECT_NEAR(kinds[1] / double(draws), 0.55, 0.025);
    EXPECT_NEAR(kinds[2] / double(draws), 0.35, 0.025);
    // The margin is tighter for the rare kind: 0.015 of 6000 is 90 draws around an expected 600.
    EXPECT_NEAR(kinds[3] / double(draws), 0.10, 0.015);
}

TEST(SlotMachineDraw, SeededRunsReproduceTheirStops) {
    const auto run = [](uint64_t seed) {
        // The generator is built anew for each run, so the seed alone decides the 50 spins.
        Platform::Random random(seed);
        std::vector<Stops> stops;
        for (int i = 0; i < 50; ++i)
            stops.push_back(
                FinishBlockEntity::CalculateRandomIndices(SlotMachineJSONModel::Default().Probabilities(), random));
        return stops;
    };
    EXPECT_EQ(run(77), run(77));
    EXPECT_NE(run(77), run(78));
}

TEST(SlotMachineDraw, AKindWithoutAPatternIsNamedInTheError) {
    Platform::Random random(16);
    try {
        FinishBlockEntity::CalculateRandomIndices(Weights({{4, 1}}), random);
        // Reached only if the draw returns instead of throwing.
        FAIL() << "kind 4 has no pattern";
    } catch (const std::logic_error& e) {
        // The text is checked too, because other faults can also raise a logic_error.
        EXPECT_NE(std::string(e.what()).find("match kind 4"), std::string::npos) << e.what();
    }
}
