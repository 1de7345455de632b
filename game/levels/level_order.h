#pragma once
// Which level a level number plays and which world it stands in. Level numbers are the
// player's 1-based count of levels; positions are 1-based slots of the configured list:
// first the normal levels once, then the recurring levels, repeated for ever.
#include <cstdint>
#include <vector>

namespace Velmora::Game {

class LevelOrder {
public:
    LevelOrder() = default;
    // The recurring part is `recurring`, or `normal` again when `recurring` is empty,
    // followed by every id of `added` (levels unlocked for good), in list order.
    LevelOrder(const std::vector<int32_t>& normal, const std::vector<int32_t>& recurring,
               const std::vector<int32_t>& added);

    int32_t TotalLevelCount() const { return static_cast<int32_t>(_levelIdsByPosition.size()); }
    int32_t StartRecurringWithLevelIndex() const { return _startRecurringWithLevelIndex; }
    bool Empty() const { return _levelIdsByPosition.empty(); }

    // The position a level number plays. A number below 1 plays as 1, so a profile that
    // was never advanced starts at the first level. Throws std::logic_error when empty.
    int32_t PositionOf(int32_t levelIndex) const;
    // Throws std::out_of_range outside 1..TotalLevelCount().
    int32_t LevelIdAt(int32_t position) const;

    // 1-based position of the world in an order of `worldCount` worlds, each shown for
    // `levelsPerWorld` consecutive level numbers. A number or a levels-per-world below 1
    // counts as 1. Throws std::logic_error when there are no worlds.
    static int32_t WorldIndexOf(int32_t levelIndex, int32_t levelsPerWorld, int32_t worldCount);

private:
    std::vector<int32_t> _levelIdsByPosition;  // [position - 1]
    int32_t _startRecurringWithLevelIndex = 1;
};

}  // namespace Velmora::Game
