/*
 * Paces rating prompts with two values kept in the profile: how many were asked for and when the
 * last one was. The count doubles as the index into the interval table, so each prompt moves the
 * next check on to the following entry. A refused check changes neither value.
 */
#include "game/flow/policies/review_popup_policy.h"

#include <cstddef>
#include <stdexcept>
#include <utility>

#include "game/profile/ihyper_casual_preferences_manager.h"
#include "game/shared/game_values.h"
#include "game/shared/inative_manager.h"
#include "platform/di/container.h"

namespace Velmora::Game {

ReviewPopupPolicy::ReviewPopupPolicy(INativeManager& nativeManager, IHyperCasualPreferencesManager& preferencesManager,
                                     PolicyClock::Now now)
    : _nativeManager(nativeManager), _preferencesManager(preferencesManager), _now(std::move(now)) {
    if (!_now) throw std::invalid_argument("ReviewPopupPolicy: the clock is empty");
}

ReviewPopupPolicy::ReviewPopupPolicy(const Platform::Container& container, PolicyClock::Now now)
    : ReviewPopupPolicy(container.Resolve<INativeManager>(), container.Resolve<IHyperCasualPreferencesManager>(),
                        std::move(now)) {}

bool ReviewPopupPolicy::ShouldShowReviewPopup(int32_t levelIndex) {
    if (levelIndex < GameValues::ReviewPopupLevelIndexToStartShowing) return false;
    // One reading serves both the check and the stamp, so the next interval counts from the moment
    // that was tested.
    const int64_t now = _now();
    if (!CheckTime(_preferencesManager.ReviewPopupRepetition(), GameValues::ReviewPopupIntervals,
                   _preferencesManager.ReviewPopupTime(), now))
        return false;
    _nativeManager.ShowReviewPopup();
    // Count and time move together: the new time is next measured against the interval at the new
    // count.
    _preferencesManager.IncreaseReviewPopupRepetition();
    _preferencesManager.UpdateReviewPopupTime(now);
    return true;
}

bool ReviewPopupPolicy::CheckTime(int currentIntervalIndex, std::span<const int> intervals, int64_t latestUpdateTime,
                                  int64_t now) {
    // With three intervals, counts 0 to 2 select an entry and 3 ends the prompts.
    if (currentIntervalIndex < 0 || static_cast<std::size_t>(currentIntervalIndex) >= intervals.size()) return false;
    return PolicyClock::HasPassed(latestUpdateTime, intervals[static_cast<std::size_t>(currentIntervalIndex)], now);
}

}  // namespace Velmora::Game
