#pragma once
// The game's one door to advertising: starts the ad SDK, answers readiness, forwards
// load/show/hide/destroy, and relays every SDK event to the listeners of its format.
#include "game/ads/ibanner_listener.h"
#include "game/ads/iinterstitial_listener.h"
#include "game/ads/irewarded_video_listener.h"

#include <functional>

namespace Velmora::Game {

class IAdManager : public IBannerListener, public IInterstitialListener, public IRewardedVideoListener {
public:
    // Calls back once, when the SDK reports it has started (never, when it cannot).
    virtual void InitTesmarAdSDK(std::function<void()> onInitialized) = 0;
    virtual bool IsBannerReady() const = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual bool IsRewardedVideoReady() const = 0;
    virtual void ShowBanner() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual void HideBanner() = 0;
    virtual void LoadBanner() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void DestroyBanner() = 0;
    // Listeners are held by reference and must be removed before they go. Adding one
    // twice makes it hear every event twice; removing takes out the first occurrence.
    virtual void AddBannerListener(IBannerListener& listener) = 0;
    virtual void RemoveBannerListener(IBannerListener& listener) = 0;
    virtual void AddInterstitialListener(IInterstitialListener& listener) = 0;
    virtual void RemoveInterstitialListener(IInterstitialListener& listener) = 0;
    virtual void AddRewardedVideoListener(IRewardedVideoListener& listener) = 0;
    virtual void RemoveRewardedVideoListener(IRewardedVideoListener& listener) = 0;
};

}  // namespace Velmora::Game
