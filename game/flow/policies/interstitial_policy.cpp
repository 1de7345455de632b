/*
 * Runs an interstitial request through three gates, each with its own error result: level number,
 * time since the last ad, and ad readiness. Only when all pass is the ad shown and the profile's
 * last ad time stamped. A refusal leaves that stamp alone, so it does not restart the interval.
 */
#include "game/flow/policies/interstitial_policy.h"

#include <stdexcept>
#include <utility>

#include "game/ads/iad_manager.h"
#include "game/config/igame_remote_config_manager.h"
#include "game/profile/ihyper_casual_preferences_manager.h"
#include "platform/di/container.h"

namespace Velmora::Game {

InterstitialPolicy::InterstitialPolicy(IAdManager& adManager, IHyperCasualPreferencesManager& preferencesManager,
                                       const IGameRemoteConfigManager& remoteConfigManager, PolicyClock::Now now)
    : _adManager(adManager),
      _preferencesManager(preferencesManager),
      _remoteConfigManager(remoteConfigManager),
      _now(std::move(now)) {
    // Rejected at construction, because the clock is first called only once a level passes the
    // first gate.
    if (!_now) throw std::invalid_argument("InterstitialPolicy: the clock is empty");
}

InterstitialPolicy::InterstitialPolicy(const Platform::Container& container, PolicyClock::Now now)
    : InterstitialPolicy(container.Resolve<IAdManager>(), container.Resolve<IHyperCasualPreferencesManager>(),
                         container.Resolve<IGameRemoteConfigManager>(), std::move(now)) {}

InterstitialShowResult InterstitialPolicy::ShouldShowInterstitial(int32_t levelIndex) {
    // The configured level itself is allowed: with a start of 5, level 4 is refused and level 5
    // continues.
    if (levelIndex < _remoteConfigManager.GetInterstitialStartShowingFromLevel())
        return InterstitialShowResult::ErrorLevelIndex;
    // One reading for the check and the stamp, so the two cannot disagree.
    const int64_t now = _now();
    if (!IsLastAdTimePassed(now)) return InterstitialShowResult::ErrorAdTime;
    if (!_adManager.IsInterstitialReady()) return InterstitialShowResult::ErrorNotReady;
    _adManager.ShowInterstitial();
    _preferencesManager.UpdateLastAdTime(now);
    return InterstitialShowResult::Ok;
}

bool InterstitialPolicy::IsLastAdTimePassed() const { return IsLastAdTimePassed(_now()); }

bool InterstitialPolicy::IsLastAdTimePassed(int64_t now) const {
    // The comparison is strict: with a last ad at 1000 and an interval of 30, 1030 is still too
    // early and 1031 passes.
    return PolicyClock::HasPassed(_preferencesManager.LastAdTime(), _remoteConfigManager.GetInterstitialInterval(), now);
}

}  // namespace Velmora::Game
