#pragma once
// Asks the store for a rating prompt at level load: from GameValues' first level on, and
// each time once the interval for that prompt number (GameValues::ReviewPopupIntervals)
// has gone by since the previous one. When the prompt count reaches the number of
// intervals, no prompt is ever asked for again.
#include <cstdint>
#include <span>

#include "game/flow/policies/policy_clock.h"

namespace Velmora::Platform {
class Container;
}

namespace Velmora::Game {

class IHyperCasualPreferencesManager;
class INativeManager;

class ReviewPopupPolicy {
public:
    // The services are the application's and outlive the policy.
    ReviewPopupPolicy(INativeManager& nativeManager, IHyperCasualPreferencesManager& preferencesManager,
                      PolicyClock::Now now = &PolicyClock::LocalNow);
    // Resolves INativeManager and IHyperCasualPreferencesManager.
    explicit ReviewPopupPolicy(const Platform::Container& container, PolicyClock::Now now = &PolicyClock::LocalNow);

    // levelIndex: the loaded level's number. True when the prompt was asked for; the
    // count and time of prompts in the profile then include it.
    bool ShouldShowReviewPopup(int32_t levelIndex);

    // True exactly when intervals has an entry at currentIntervalIndex and
    // latestUpdateTime + that entry < now. An index outside the array (all prompts used,
    // or a damaged negative count) is false rather than a read past the array.
    static bool CheckTime(int currentIntervalIndex, std::span<const int> intervals, int64_t latestUpdateTime,
                          int64_t now);

private:
    INativeManager& _nativeManager;
    IHyperCasualPreferencesManager& _preferencesManager;
    PolicyClock::Now _now;
};

}  // namespace Velmora::Game
