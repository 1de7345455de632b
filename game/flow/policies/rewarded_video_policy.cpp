/*
 * Shows a rewarded video when one is loaded and stamps the profile's last ad time. There is no
 * level or interval check, so a request is refused only for readiness. A refusal leaves the stamp
 * as it was.
 */
#include "game/flow/policies/rewarded_video_policy.h"

#include <stdexcept>
#include <utility>

#include "game/ads/iad_manager.h"
#include "game/profile/ihyper_casual_preferences_manager.h"
#include "platform/di/container.h"

namespace Velmora::Game {

RewardedVideoPolicy::RewardedVideoPolicy(IAdManager& adManager, IHyperCasualPreferencesManager& preferencesManager,
                                         PolicyClock::Now now)
    : _adManager(adManager), _preferencesManager(preferencesManager), _now(std::move(now)) {
    // Without this, an empty clock would throw only after a video had already been requested.
    if (!_now) throw std::invalid_argument("RewardedVideoPolicy: the clock is empty");
}

RewardedVideoPolicy::RewardedVideoPolicy(const Platform::Container& container, PolicyClock::Now now)
    : RewardedVideoPolicy(container.Resolve<IAdManager>(), container.Resolve<IHyperCasualPreferencesManager>(),
                          std::move(now)) {}

RewardedVideoResult RewardedVideoPolicy::ShouldShowRewardedVideo() {
    if (!_adManager.IsRewardedVideoReady()) return RewardedVideoResult::ErrorNotReady;
    _adManager.ShowRewardedVideo();
    // Written only after the show call, so a refused request never delays the next interstitial.
    _preferencesManager.UpdateLastAdTime(_now());
    return RewardedVideoResult::Ok;
}

}  // namespace Velmora::Game
