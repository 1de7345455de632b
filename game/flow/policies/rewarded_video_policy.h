#pragma once
// Serves a screen's request for a rewarded video: shows one when it is loaded and stamps
// the last ad time, which the interstitial pacing shares, so no interstitial follows a
// video within the interval. The reward itself arrives later through the ad events.
#include "game/flow/policies/policy_clock.h"
#include "game/shared/rewarded_video_result.h"

namespace Velmora::Platform {
class Container;
}

namespace Velmora::Game {

class IAdManager;
class IHyperCasualPreferencesManager;

class RewardedVideoPolicy {
public:
    // The services are the application's and outlive the policy.
    RewardedVideoPolicy(IAdManager& adManager, IHyperCasualPreferencesManager& preferencesManager,
                        PolicyClock::Now now = &PolicyClock::LocalNow);
    // Resolves IAdManager and IHyperCasualPreferencesManager.
    explicit RewardedVideoPolicy(const Platform::Container& container, PolicyClock::Now now = &PolicyClock::LocalNow);

    // On Ok the video is showing and the last ad time is now; otherwise nothing happened.
    RewardedVideoResult ShouldShowRewardedVideo();

private:
    IAdManager& _adManager;
    IHyperCasualPreferencesManager& _preferencesManager;
    PolicyClock::Now _now;
};

}  // namespace Velmora::Game
