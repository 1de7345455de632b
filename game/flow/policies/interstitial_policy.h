#pragma once
// Decides, when the player continues from a finished level, whether an interstitial is
// shown: only from the remote first level on, only once the remote interval has gone by
// since the last full-screen ad, and only when one is loaded. A refused chance is not
// kept for later.
#include <cstdint>

#include "game/flow/policies/policy_clock.h"
#include "game/shared/interstitial_show_result.h"

namespace Velmora::Platform {
class Container;
}

namespace Velmora::Game {

class IAdManager;
class IGameRemoteConfigManager;
class IHyperCasualPreferencesManager;

class InterstitialPolicy {
public:
    // The services are the application's and outlive the policy.
    InterstitialPolicy(IAdManager& adManager, IHyperCasualPreferencesManager& preferencesManager,
                       const IGameRemoteConfigManager& remoteConfigManager, PolicyClock::Now now = &PolicyClock::LocalNow);
    // Resolves IAdManager, IHyperCasualPreferencesManager and IGameRemoteConfigManager.
    explicit InterstitialPolicy(const Platform::Container& container, PolicyClock::Now now = &PolicyClock::LocalNow);

    // levelIndex: the level just played (the level loader's number, not the profile's,
    // which has already moved on). On Ok the ad is shown and the last ad time is now.
    InterstitialShowResult ShouldShowInterstitial(int32_t levelIndex);
    // More than the remote interval since the last full-screen ad.
    bool IsLastAdTimePassed() const;

private:
    bool IsLastAdTimePassed(int64_t now) const;

    IAdManager& _adManager;
    IHyperCasualPreferencesManager& _preferencesManager;
    const IGameRemoteConfigManager& _remoteConfigManager;
    PolicyClock::Now _now;
};

}  // namespace Velmora::Game
