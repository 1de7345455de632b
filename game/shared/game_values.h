#pragma once
// Values the game reads at run time.
#include "game/shared/default_game_values.h"
#include "platform/math/math.h"

namespace Velmora::Game {

struct GameValues {
    static constexpr float HorizontalFingerMultiplier = 4.0f;
    static constexpr float MaxHorizontalFingerDelta = 120.0f;
    // The runner's steering limits (x); a race may narrow them while it runs.
    static constexpr Platform::Vector2 DefaultPlatformMinMax{-4.0f, 4.0f};
    static inline Platform::Vector2 PlatformMinMax = DefaultPlatformMinMax;
    static inline int ReviewPopupLevelIndexToStartShowing = DefaultGameValues::ReviewPopupLevelIndexToStartShowing;
    // The same array as the defaults': a change through one is seen through the other.
    static inline std::array<int, 3>& ReviewPopupIntervals = DefaultGameValues::ReviewPopupIntervals;
};

}  // namespace Velmora::Game
