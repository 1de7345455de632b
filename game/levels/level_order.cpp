/*
 * Lays the normal, recurring and added level ids out in one flat list and maps ever-growing level
 * numbers onto it by modulo arithmetic. The constructor fixes the list and the slot where
 * repetition starts. PositionOf turns a level number into a slot, and LevelIdAt turns that slot
 * into an id. WorldIndexOf is static and uses none of that state.
 */
#include "game/levels/level_order.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Velmora::Game {

LevelOrder::LevelOrder(const std::vector<int32_t>& normal, const std::vector<int32_t>& recurring,
                       const std::vector<int32_t>& added) {
    const std::vector<int32_t>& source = recurring.empty() ? normal : recurring;
    _levelIdsByPosition.reserve(normal.size() + source.size() + added.size());
    _levelIdsByPosition.insert(_levelIdsByPosition.end(), normal.begin(), normal.end());
    // Taken between the insertions, while the count covers only the normal levels: 3 of them give
    // 4.
    _startRecurringWithLevelIndex = TotalLevelCount() + 1;
    _levelIdsByPosition.insert(_levelIdsByPosition.end(), source.begin(), source.end());
    _levelIdsByPosition.insert(_levelIdsByPosition.end(), added.begin(), added.end());
}

int32_t LevelOrder::PositionOf(int32_t levelIndex) const {
    if (Empty()) throw std::logic_error("LevelOrder: no levels are configured, so no level number has a position");
    const int32_t level = std::max(levelIndex, 1);
    const int32_t start = _startRecurringWithLevelIndex;
    // With 3 normal, 2 recurring and 1 added level, start is 4 and count is 6, so level 7 gives 4
    // + 3 % 3 = 4.
    const int32_t count = TotalLevelCount();
    // With levels configured the recurring part is never empty: it falls back to the
    // normal levels, and with no normal levels it is all there is.
    if (level > start) return start + (level - start) % (count - start + 1);
    return 1 + (level - 1) % count;
}

int32_t LevelOrder::LevelIdAt(int32_t position) const {
    if (position < 1 || position > TotalLevelCount())
        throw std::out_of_range("LevelOrder: position " + std::to_string(position) + " is outside 1.." +
                                std::to_string(TotalLevelCount()));
    return _levelIdsByPosition[static_cast<size_t>(position - 1)];
}

int32_t LevelOrder::WorldIndexOf(int32_t levelIndex, int32_t levelsPerWorld, int32_t worldCount) {
    if (worldCount < 1) throw std::logic_error("LevelOrder: no worlds are configured, so no level has a world");
    const int32_t level = std::max(levelIndex, 1);
    const int32_t perWorld = std::max(levelsPerWorld, 1);
    return (level - 1) / perWorld % worldCount + 1;
}

}  // namespace Velmora::Game
