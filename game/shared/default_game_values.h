#pragma once
// Built-in defaults of the remotely tunable values.
#include <array>

namespace Velmora::Game {

struct DefaultGameValues {
    static constexpr int ReviewPopupLevelIndexToStartShowing = 2;
    // Seconds between review prompts: none, one day, one week. Shared with GameValues.
    static inline std::array<int, 3> ReviewPopupIntervals{0, 86400, 604800};
    static constexpr float PlayerSpeed = 12.0f;
    static constexpr int LevelReportRewardedMultiplier = 3;
    static constexpr bool UseLuckUpgradeOnSlotMachine = true;
    static constexpr bool ShowChallengeOffers = false;
};

}  // namespace Velmora::Game
