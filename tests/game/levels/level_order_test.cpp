/*
 * Checks how an ever-growing level number becomes a level id and a world index. LevelOrder lays
 * the normal ids out first, then a rotation made of the recurring ids plus the added ones, with
 * positions counted from 1. PositionOf folds a level number into that layout and LevelIdAt reads
 * the id there, so most cases chain the two through ExpectPlays. World selection is a separate
 * static calculation that needs no LevelOrder.
 */
#include "game/config/level_order_json_model.h"
#include "game/config/world_order_json_model.h"
#include "game/levels/level_order.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace Velmora::Game {
namespace {

// Both ends are included, so Ids(1, 5) holds five ids. A last more than one below first would turn
// the negative size into a huge unsigned one.
std::vector<int32_t> Ids(int32_t first, int32_t last) {
    std::vector<int32_t> ids(static_cast<size_t>(last - first + 1));
    std::iota(ids.begin(), ids.end(), first);
    return ids;
}

struct LevelCase {
    int32_t levelNumber;
    int32_t position;
    int32_t levelId;
};

// LevelIdAt gets the position PositionOf returned, not the expected one, so the pair is tested as
// callers would chain it.
void ExpectPlays(const LevelOrder& order, const std::vector<LevelCase>& cases) {
    for (const LevelCase& c : cases) {
        const int32_t position = order.PositionOf(c.levelNumber);
        EXPECT_EQ(position, c.position) << "level number " << c.levelNumber;
        EXPECT_EQ(order.LevelIdAt(position), c.levelId) << "level number " << c.levelNumber;
    }
}

TEST(LevelOrderPositions, BuiltInOrderPlaysTheNormalLevelsOnceThenRepeatsTheRecurringOnes) {
    const LevelOrderJSONModel& defaults = LevelOrderJSONModel::Default();
    const LevelOrder order(defaults.Normal(), defaults.Recurring(), {});
    EXPECT_EQ(order.StartRecurringWithLevelIndex(), 20);
    EXPECT_EQ(order.TotalLevelCount(), 38);
    std::vector<LevelCase> normal;
    // While the normal list lasts, number, position and id coincide, because the built-in ids run
    // 1 to 19 in order.
    for (int32_t n = 1; n <= 19; ++n) normal.push_back({n, n, n});
    ExpectPlays(order, normal);
    ExpectPlays(order, {
        {20, 20, 1},                    // |N| + 1: the first recurring slot, by either rule
        {21, 21, 2}, {38, 38, 19},
        {39, 20, 1}, {40, 21, 2},       // the recurring part starts again
        {57, 38, 19}, {58, 20, 1}, {76, 38, 19}, {77, 20, 1},
    });
}

TEST(LevelOrderPositions, AnAddedLevelJoinsTheEndOfTheRotation) {
    const LevelOrderJSONModel& defaults = LevelOrderJSONModel::Default();
    // The added id stretches the rotation from 19 to 20 slots, positions 20 to 39. Number 59 is 39
    // past the start, and 39 % 20 = 19 gives the last slot, 39.
    const LevelOrder order(defaults.Normal(), defaults.Recurring(), {42});
    EXPECT_EQ(order.TotalLevelCount(), 39);
    std::vector<LevelCase> cases = {{19, 19, 19}};
    for (int32_t n = 20; n <= 38; ++n) cases.push_back({n, n, n - 19});  // ids 1..19
    cases.push_back({39, 39, 42});
    cases.push_back({40, 20, 1});
    cases.push_back({59, 39, 42});
    ExpectPlays(order, cases);
}

TEST(LevelOrderPositions, AnEmptyRecurringListMakesTheNormalLevelsRecur) {
    const LevelOrder order(Ids(1, 5), {}, {});
    EXPECT_EQ(order.TotalLevelCount(), 10);
    // Reads the second half directly, without PositionOf: positions 6 to 10 repeat ids 1 to 5.
    for (int32_t position = 6; position <= 10; ++position)
        EXPECT_EQ(order.LevelIdAt(position), position - 5) << "position " << position;
    ExpectPlays(order, {{5, 5, 5}, {6, 6, 1}, {10, 10, 5}, {11, 6, 1}, {15, 10, 5}});
}

TEST(LevelOrderPositions, AddedLevelsFollowTheNormalListWhenItRecursItself) {
    // The rotation is 1, 2, 3, 7, 7 at positions 4 to 8, so number 9 wraps to 4.
    const LevelOrder order(Ids(1, 3), {}, {7, 7});  // repeated ids simply take two slots
    EXPECT_EQ(order.TotalLevelCount(), 8);
    ExpectPlays(order, {{4, 4, 1}, {7, 7, 7}, {8, 8, 7}, {9, 4, 1}});
}

TEST(LevelOrderPositions, WithNoNormalLevelsTheRecurringOnesAreTheWholeOrder) {
    // With nothing ahead of it the rotation starts at position 1, and number 3 is already its
    // second round.
    const LevelOrder order({}, {5, 6}, {});
    EXPECT_EQ(order.StartRecurringWithLevelIndex(), 1);
    ExpectPlays(order, {{1, 1, 5}, {2, 2, 6}, {3, 1, 5}, {4, 2, 6}});
}

TEST(LevelOrderPositions, ALevelNumberBelowOnePlaysTheFirstLevel) {
    const LevelOrder order(Ids(1, 19), Ids(1, 19), {});
    // INT32_MIN requires clamping before any subtraction, which would overflow.
    ExpectPlays(order, {{0, 1, 1}, {-1, 1, 1}, {-40, 1, 1}, {INT32_MIN, 1, 1}});
}

TEST(LevelOrderPositions, AnEmptyOrderHasNoPositionsToGive) {
    const LevelOrder order({}, {}, {});
    EXPECT_TRUE(order.Empty());
    EXPECT_THROW((void)order.PositionOf(1), std::logic_error);
    // Two normal ids that also recur give positions 1 to 4, so 0 and 5 sit just outside either
    // end.
    const LevelOrder some(Ids(1, 2), {}, {});
    EXPECT_THROW((void)some.LevelIdAt(0), std::out_of_range);
    EXPECT_THROW((void)some.LevelIdAt(5), std::out_of_range);
}

TEST(LevelOrderWorlds, EachWorldHoldsLevelsPerWorldNumbersInTurn) {
    const struct { int32_t levelNumber, levelsPerWorld, worldCount, worldIndex; } cases[] = {
        // four levels per world, three worlds
        {1, 4, 3, 1}, {4, 4, 3, 1}, {5, 4, 3, 2}, {8, 4, 3, 2}, {9, 4, 3, 3}, {12, 4, 3, 3},
        {13, 4, 3, 1}, {16, 4, 3, 1}, {17, 4, 3, 2},
        // the built-in order: always the first world
        {1, 4, 1, 1}, {5, 4, 1, 1}, {1000, 4, 1, 1},
        // one level per world
        {1, 1, 2, 1}, {2, 1, 2, 2}, {3, 1, 2, 1},
        // a level number below 1 counts as 1
        {0, 4, 3, 1}, {-9, 4, 3, 1},
        // levels per world below 1 counts as 1 instead of dividing by zero
        {1, 0, 3, 1}, {2, 0, 3, 2}, {4, 0, 3, 1}, {3, -5, 3, 3},
    };
    // The expected index is ((number - 1) / levelsPerWorld) % worldCount + 1, after clamping: 17
    // with 4 and 3 gives 16 / 4 = 4, 4 % 3 = 1, world 2.
    for (const auto& c : cases)
        EXPECT_EQ(LevelOrder::WorldIndexOf(c.levelNumber, c.levelsPerWorld, c.worldCount), c.worldIndex)
            << "level " << c.levelNumber << ", " << c.levelsPerWorld << " per world, " << c.worldCount << " worlds";
    const WorldOrderJSONModel& defaults = WorldOrderJSONModel::Default();
    EXPECT_EQ(LevelOrder::WorldIndexOf(23, defaults.LevelsPerWorld(), static_cast<int32_t>(defaults.Recurring().size())), 1);
}

TEST(LevelOrderWorlds, NoWorldsIsAnError) {
    // Unlike levels per world, a zero world count is not raised to 1, since there would be no
    // world to index.
    EXPECT_THROW((void)LevelOrder::WorldIndexOf(1, 4, 0), std::logic_error);
}

}  // namespace
}  // namespace Velmora::Game
