// The weights a spin runs on: the luck tilt of the remote table, partial tables used as
// they are, and the fallback to the built-in tables when the remote ones cannot decide or
// pay a spin.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/finish/slot_machine_weights.h"

using namespace Velmora::Game;
using Table = SlotMachineWeights::ProbabilityTable;

namespace {

// The keys come back in table order, so comparing them checks the order as well as the set.
std::vector<int> KeysOf(const Table& t) { return t.GetKeys(); }

}  // namespace

// A weight is multiplied by 1 + luck / 100, and kind 1 stays as it is. Luck 10 turns 0.35 into
// 0.385 and 0.1 into 0.11. The result is not scaled back to a sum of 1: at luck 100 the three add
// up to 1.45.
TEST(SlotMachineLuck, RaisesPairsAndTriplesByLuckPercentOfThemselves) {
    const struct {
        int luck;
        float one, two, three;
    } cases[] = {
        {0, 0.55f, 0.35f, 0.1f},  {1, 0.55f, 0.3535f, 0.101f}, {10, 0.55f, 0.385f, 0.11f},
        {50, 0.55f, 0.525f, 0.15f}, {100, 0.55f, 0.7f, 0.2f},
    };
    for (const auto& c : cases) {
        const Table t = SlotMachineWeights::WithLuck(SlotMachineJSONModel::Default().Probabilities(), c.luck);
        ASSERT_EQ(KeysOf(t), (std::vector<int>{1, 2, 3})) << "luck " << c.luck;
        EXPECT_FLOAT_EQ(t.GetValue(1), c.one) << "luck " << c.luck;
        EXPECT_FLOAT_EQ(t.GetValue(2), c.two) << "luck " << c.luck;
        EXPECT_FLOAT_EQ(t.GetValue(3), c.three) << "luck " << c.luck;
    }
}

TEST(SlotMachineLuck, KeepsOnlyKindsOneToThreeInThatOrder) {
    // Kind 4 has to vanish and the rest has to be put in order. Luck 20 gives 0.3 * 1.2 = 0.36 for
    // kind 2 and 0.2 * 1.2 = 0.24 for kind 3.
    const Table remote{{3, 0.2f}, {4, 0.5f}, {1, 0.5f}, {2, 0.3f}};
    const Table t = SlotMachineWeights::WithLuck(remote, 20);
    EXPECT_EQ(KeysOf(t), (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(t.GetValue(1), 0.5f);
    EXPECT_FLOAT_EQ(t.GetValue(2), 0.36f);
    EXPECT_FLOAT_EQ(t.GetValue(3), 0.24f);
}

TEST(SlotMachineWeightsForSpin, SoundRemoteTablesPassWithoutALogLine) {
    std::vector<std::string> log;
    const auto sink = [&](const std::string& l) { log.push_back(l); };
    const Table remote{{1, 0.4f}, {2, 0.4f}, {3, 0.2f}};
    // Luck 1 adds one percent of the weight itself: 0.4 becomes 0.404, not 0.41.
    const Table luckOn = SlotMachineWeights::ForSpin(remote, true, 1, sink);
    EXPECT_FLOAT_EQ(luckOn.GetValue(2), 0.404f);
    EXPECT_FLOAT_EQ(luckOn.GetValue(3), 0.202f);
    // Luck 50 is large on purpose: if it leaked through the closed switch, kind 2 would read 0.6.
    const Table luckOff = SlotMachineWeights::ForSpin(remote, false, 50, sink);
    EXPECT_FLOAT_EQ(luckOff.GetValue(2), 0.4f) << "luck only counts with the switch on";
    // The message after the check is built only on failure, so front() is not called on an empty
    // log.
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST(SlotMachineWeightsForSpin, ATableWithoutAPositiveWeightOnKindsOneToThreeFallsBackAndSaysWhy) {
    // A positive weight on kind 4 or 5 does not save a table, since only kinds 1 to 3 count.
    // Negative weights are treated like zero here.
    const struct {
        const char* name;
        Table remote;
    } cases[] = {
        {"empty", {}},
        {"other kinds only", {{4, 1.0f}, {5, 1.0f}}},
        {"all zero", {{1, 0.0f}, {2, 0.0f}, {3, 0.0f}}},
        {"all negative", {{1, -1.0f}, {2, -0.5f}, {3, -0.1f}}},
        {"one kind at zero", {{3, 0.0f}}},
    };
    for (const auto& c : cases)
        for (bool useLuck : {true, false}) {
            std::vector<std::string> log;
            const Table t = SlotMachineWeights::ForSpin(c.remote, useLuck, 1, [&](const std::string& l) { log.push_back(l); });
            // This has to stop the test on failure, because the next checks read log.back().
            ASSERT_FALSE(log.empty()) << c.name;
            // Only the last line is checked, which leaves room for other lines before it.
            EXPECT_NE(log.back().find("none of match kinds 1, 2, 3 has a positive weight"), std::string::npos)
                << c.name << ": " << log.back();
            EXPECT_NE(log.back().find("built-in"), std::string::npos) << log.back();
            EXPECT_EQ(KeysOf(t), (std::vector<int>{1, 2, 3})) << c.name;
            EXPECT_FLOAT_EQ(t.GetValue(1), 0.55f) << c.name;
            // The tilt applies to the built-in table as well: with luck 1, 0.35 becomes 0.3535 and
            // 0.1 becomes 0.101.
            EXPECT_FLOAT_EQ(t.GetValue(2), useLuck ? 0.3535f : 0.35f) << c.name;
            EXPECT_FLOAT_EQ(t.GetValue(3), useLuck ? 0.101f : 0.1f) << c.name;
        }
}

TEST(SlotMachineWeightsForSpin, ASubsetOfKindsOneToThreeIsUsedAsItIsAndMissingKindsNeverComeUp) {
    // Luck 50: the tilt raises kinds 2 and 3 by half of themselves; a missing kind stays 0.
    const struct {
        const char* name;
        Table remote;
        // With luck off the table keeps its own keys in its own order, so {3, 1} stays {3, 1}.
        std::vector<int> keysLuckOff;
        // Indexed by kind - 1. Under luck 50, a weight of 1.0 on kind 3 becomes 1.5, while 0.5 on
        // kind 1 stays 0.5.
        float luckOn[3];
    } cases[] = {
        {"only three of a kind", {{3, 1.0f}}, {3}, {0.0f, 0.0f, 1.5f}},
        {"no three of a kind", {{1, 0.5f}, {2, 0.5f}}, {1, 2}, {0.5f, 0.75f, 0.0f}},
        {"only a pair, others switched off", {{1, 0.0f}, {2, 2.0f}, {3, 0.0f}}, {1, 2, 3}, {0.0f, 3.0f, 0.0f}},
        {"given out of order", {{3, 0.2f}, {1, 0.8f}}, {3, 1}, {0.8f, 0.0f, 0.3f}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> log;
        const auto sink = [&](const std::string& l) { log.push_back(l); };
        const Table off = SlotMachineWeights::ForSpin(c.remote, false, 50, sink);
        EXPECT_EQ(KeysOf(off), c.keysLuckOff) << c.name;
        // The loop visits only keys that are present, so a missing kind is never looked up in the
        // remote table.
        for (const auto& pair : off) EXPECT_FLOAT_EQ(pair.Value(), c.remote.GetValue(pair.Key())) << c.name;
        const Table on = SlotMachineWeights::ForSpin(c.remote, true, 50, sink);
        // The tilted table is built with all three kinds, so a missing one appears as a key with
        // weight 0.
        ASSERT_EQ(KeysOf(on), (std::vector<int>{1, 2, 3})) << c.name;
        for (int kind = 1; kind <= 3; ++kind)
            EXPECT_FLOAT_EQ(on.GetValue(kind), c.luckOn[kind - 1]) << c.name << ", kind " << kind;
        EXPECT_TRUE(log.empty()) << c.name << ": " << log.front();
    }
}

TEST(SlotMachineWeightsForSpin, KindsWithoutAPatternAreLeftOutWithALogLine) {
    for (bool useLuck : {false, true}) {
        std::vector<std::string> log;
        // Luck 0 leaves the weights alone, so the flag only selects the path. Without kind 4 the
        // remote order 1, 4, 2, 3 reads 1, 2, 3, which is why both paths expect the same keys.
        const Table t = SlotMachineWeights::ForSpin({{1, 0.5f}, {4, 0.3f}, {2, 0.3f}, {3, 0.2f}}, useLuck, 0,
                                                    [&](const std::string& l) { log.push_back(l); });
        EXPECT_EQ(KeysOf(t), (std::vector<int>{1, 2, 3})) << "luck " << useLuck;
        // One dropped kind means exactly one line on either path. The assert also guards the
        // log[0] below.
        ASSERT_EQ(log.size(), 1u) << "luck " << useLuck;
        EXPECT_NE(log[0].find("match kind 4"), std::string::npos) << log[0];
    }
}

// Both functions answer with an empty string when the table is usable, and otherwise with a text
// that names the trouble.
TEST(SlotMachineWeightsForStart, TablesThatCannotDecideOrPayASpinAreNamed) {
    EXPECT_EQ(SlotMachineWeights::ProblemWithDraw({{3, 1.0f}}), "") << "missing kinds just never come up";
    EXPECT_EQ(SlotMachineWeights::ProblemWithDraw({{1, 1.0f}, {4, 0.0f}}), "") << "a switched-off kind is harmless";
    // Weight is what makes kind 4 a problem: at 0 it cannot be drawn, at 0.1 it can, and no
    // pattern exists for it.
    EXPECT_NE(SlotMachineWeights::ProblemWithDraw({{1, 1.0f}, {4, 0.1f}}).find("match kind 4"), std::string::npos);
    EXPECT_NE(SlotMachineWeights::ProblemWithDraw({}).find("no match kind has a positive weight"), std::string::npos);
    EXPECT_EQ(SlotMachineWeights::ProblemWithMultipliers({{1, 2}, {2, 4}, {3, 8}}), "");
    // Multipliers are stricter than weights: a kind without a weight just never comes up, but a
    // kind without a multiplier is reported.
    EXPECT_NE(SlotMachineWeights::ProblemWithMultipliers({{1, 2}, {3, 8}}).find("match kind 2"), std::string::npos);
}
