#pragma once
// The ad service over the publisher's ad SDK. Before the SDK reports it has started,
// readiness answers false and nothing is relayed (listeners may already register);
// afterwards every SDK event reaches the listeners of its format, in registration
// order, until Dispose.
#include "game/ads/ad_settings.h"
#include "game/ads/iad_manager.h"
#include "game/ads/listener_list.h"
#include "platform/di/lifecycle.h"
#include "platform/sdk/ad_sdk.h"

#include <functional>
#include <string>
#include <vector>

namespace Velmora::Game {

class AdManager final : public IAdManager, public Platform::IDisposable {
public:
    // The SDK must outlive the manager.
    AdManager(Platform::IAdSdk& sdk, AdSettings settings);
    ~AdManager() override;
    AdManager(const AdManager&) = delete;
    AdManager& operator=(const AdManager&) = delete;

    bool IsInitialized() const { return _isInitialized; }

    void InitTesmarAdSDK(std::function<void()> onInitialized) override;
    bool IsBannerReady() const override;
    bool IsInterstitialReady() const override;
    bool IsRewardedVideoReady() const override;
    void ShowBanner() override;
    void ShowInterstitial() override;
    void ShowRewardedVideo() override;
    void HideBanner() override;
    void LoadBanner() override;
    void LoadInterstitial() override;
    void DestroyBanner() override;
    void AddBannerListener(IBannerListener& listener) override;
    void RemoveBannerListener(IBannerListener& listener) override;
    void AddInterstitialListener(IInterstitialListener& listener) override;
    void RemoveInterstitialListener(IInterstitialListener& listener) override;
    void AddRewardedVideoListener(IRewardedVideoListener& listener) override;
    void RemoveRewardedVideoListener(IRewardedVideoListener& listener) override;

    // ---- relays: each calls the same operation on every listener of its format ---------
    void OnBannerLoaded(const std::string& adUnitID) override;
    void OnBannerFailed(const std::string& adUnitID, const std::string& errorMessage) override;
    void OnBannerClicked(const std::string& adUnitID) override;
    void OnBannerExpanded(const std::string& adUnitID) override;
    void OnBannerCollapsed(const std::string& adUnitID) override;

    void OnInterstitialLoaded(const std::string& adUnitId) override;
    void OnInterstitialFailed(const std::string& adUnitId, const std::string& errorCode) override;
    void OnInterstitialDismissed(const std::string& adUnitId) override;
    void OnInterstitialExpired(const std::string& adUnitId) override;
    void OnInterstitialShown(const std::string& adUnitId) override;
    void OnInterstitialClicked(const std::string& adUnitId) override;

    void OnRewardedVideoLoaded(const std::string& adUnitId) override;
    void OnRewardedVideoFailed(const std::string& adUnitId, const std::string& errorMessage) override;
    void OnRewardedVideoExpired(const std::string& adUnitId) override;
    void OnRewardedVideoShown(const std::string& adUnitId) override;
    void OnRewardedVideoClicked(const std::string& adUnitId) override;
    void OnRewardedVideoPlayFailed(const std::string& adUnitId, const std::string& errorMessage) override;
    void OnRewardedVideoRewardReceived(const std::string& adUnitId, const Platform::AdReward& reward,
                                       const Platform::AdInfo& adInfo) override;
    void OnRewardedVideoClosed(const std::string& adUnitId) override;
    void OnRewardedVideoFromAppLeft(const std::string& adUnitId) override;
    void OnRewardedAdResultCallback(Platform::RewardedAdResult result) override;

    // Stops relaying and lets go of the SDK's events. Runs once; later calls do nothing.
    void Dispose() override;

private:
    void OnSdkInitialized();
    void SubscribeToSdkEvents();

    Platform::IAdSdk& _sdk;
    const std::string _sdkKey;
    const std::vector<std::string> _bannerAdUnits;
    const std::vector<std::string> _interstitialAdUnits;
    const std::vector<std::string> _rewardedVideoAdUnits;
    bool _isInitialized = false;
    bool _initRequested = false;
    bool _disposed = false;
    ListenerList<IBannerListener> _bannerListeners;
    ListenerList<IInterstitialListener> _interstitialListeners;
    ListenerList<IRewardedVideoListener> _rewardedVideoListeners;
    std::vector<std::function<void()>> _onInitialized;
    Platform::EventHandle _initializedHandle = 0;
    std::vector<std::function<void()>> _unsubscribers;  // one per SDK event handler
};

}  // namespace Velmora::Game
