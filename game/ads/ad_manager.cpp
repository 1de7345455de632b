/*
 * Stands between the ad SDK and the game: it starts the SDK once, then passes the SDK's events on
 * to the listeners registered for banners, interstitials and rewarded videos. InitTesmarAdSDK
 * collects callbacks until the SDK reports it has started; OnSdkInitialized then subscribes the
 * relays and runs those callbacks. From there each SDK event reaches a handler here, which calls
 * the same-named method on the listeners of its list. Show, hide and load requests go the other
 * way, straight to the SDK. Dispose takes back the subscriptions and is final, since a later start
 * request is ignored.
 */
#include "game/ads/ad_manager.h"

#include <utility>

namespace Velmora::Game {

namespace {

// Subscribes `method` of the manager to `event` and returns what takes it back.
template <typename... Args>
std::function<void()> Wire(Platform::Event<Args...>& event, AdManager* manager, void (AdManager::*method)(Args...)) {
    // Args is deduced from both the event and the method, so a handler whose parameters differ
    // from the event's does not compile. For BannerFailed it is two const std::string&, matching
    // OnBannerFailed.
    const Platform::EventHandle handle = event.Add([manager, method](Args... args) { (manager->*method)(args...); });
    // The handle is copied but the event is held by reference, so the SDK must still be alive when
    // this runs.
    return [&event, handle] { event.Remove(handle); };
}

}  // namespace

// Only stores the settings; the SDK is not touched until InitTesmarAdSDK. The SDK is kept by
// reference and must outlive this manager, because the destructor may still unsubscribe from it.
AdManager::AdManager(Platform::IAdSdk& sdk, AdSettings settings)
    : _sdk(sdk),
      _sdkKey(std::move(settings.SdkKey)),
      _bannerAdUnits(std::move(settings.BannerAdUnits)),
      _interstitialAdUnits(std::move(settings.InterstitialAdUnits)),
      _rewardedVideoAdUnits(std::move(settings.RewardedVideoAdUnits)) {}

// Needed because the subscribed lambdas hold a raw pointer to this manager. Calling Dispose
// earlier by hand is fine, as a second call returns at once.
AdManager::~AdManager() { Dispose(); }

void AdManager::InitTesmarAdSDK(std::function<void()> onInitialized) {
    if (_disposed) return;
    if (_isInitialized) {
        // The SDK starts once and says so once; a late caller is told at once.
        if (onInitialized) onInitialized();
        return;
    }
    // Stored before the check below, so callers arriving while the start is pending are still
    // told. Three calls before the SDK answers give one Initialize and three callbacks.
    if (onInitialized) _onInitialized.push_back(std::move(onInitialized));
    if (_initRequested) return;
    _initRequested = true;
    _sdk.Initialize(_sdkKey, _rewardedVideoAdUnits, _bannerAdUnits, _interstitialAdUnits, false);
    _initializedHandle = _sdk.Initialized.Add([this](const std::string&) { OnSdkInitialized(); });
}

void AdManager::OnSdkInitialized() {
    // Keeps a repeated report from wiring the relays twice, which would deliver every event to the
    // listeners twice.
    if (_isInitialized || _disposed) return;
    _sdk.Initialized.Remove(_initializedHandle);
    // Zero means no subscription is held; Dispose relies on it to know whether there is one to
    // remove.
    _initializedHandle = 0;
    // Set before the callbacks run, so one that calls InitTesmarAdSDK again is answered at once
    // rather than queued in a list nobody will run.
    _isInitialized = true;
    // Comes before the callbacks, so an ad requested from one of them already has its events
    // relayed.
    SubscribeToSdkEvents();
    // Moved into a local because a callback may call Dispose, which clears the member; the loop
    // must not run over a list that changes under it.
    auto callbacks = std::move(_onInitialized);
    _onInitialized.clear();
    for (auto& callback : callbacks) callback();
}

void AdManager::SubscribeToSdkEvents() {
    // Each entry both subscribes a handler and keeps the function that undoes it. A relay added
    // here is therefore taken back by Dispose with no further change.
    _unsubscribers = {
        Wire(_sdk.BannerLoaded, this, &AdManager::OnBannerLoaded),
        Wire(_sdk.BannerFailed, this, &AdManager::OnBannerFailed),
        Wire(_sdk.BannerClicked, this, &AdManager::OnBannerClicked),
        Wire(_sdk.BannerExpanded, this, &AdManager::OnBannerExpanded),
        Wire(_sdk.BannerCollapsed, this, &AdManager::OnBannerCollapsed),
        Wire(_sdk.InterstitialLoaded, this, &AdManager::OnInterstitialLoaded),
        Wire(_sdk.InterstitialFailed, this, &AdManager::OnInterstitialFailed),
        Wire(_sdk.InterstitialDismissed, this, &AdManager::OnInterstitialDismissed),
        Wire(_sdk.InterstitialShown, this, &AdManager::OnInterstitialShown),
        Wire(_sdk.InterstitialClicked, this, &AdManager::OnInterstitialClicked),
        Wire(_sdk.RewardedVideoLoaded, this, &AdManager::OnRewardedVideoLoaded),
        Wire(_sdk.RewardedVideoFailed, this, &AdManager::OnRewardedVideoFailed),
        Wire(_sdk.RewardedVideoShown, this, &AdManager::OnRewardedVideoShown),
        Wire(_sdk.RewardedVideoClicked, this, &AdManager::OnRewardedVideoClicked),
        Wire(_sdk.RewardedVideoPlayFailed, this, &AdManager::OnRewardedVideoPlayFailed),
        Wire(_sdk.RewardedVideoRewardReceived, this, &AdManager::OnRewardedVideoRewardReceived),
        Wire(_sdk.RewardedVideoClosed, this, &AdManager::OnRewardedVideoClosed),
        Wire(_sdk.RewardedAdResultCallback, this, &AdManager::OnRewardedAdResultCallback),
    };
}

void AdManager::Dispose() {
    if (_disposed) return;
    // Set first, so a start request or SDK report arriving during the teardown is turned away.
    _disposed = true;
    // Not started yet: make sure a late start-up cannot wire the relays after all.
    if (_initializedHandle != 0) _sdk.Initialized.Remove(_initializedHandle);
    _initializedHandle = 0;
    // Callers still waiting for the start are dropped without being called.
    _onInitialized.clear();
    for (auto& unsubscribe : _unsubscribers) unsubscribe();
    _unsubscribers.clear();
}

// ---- readiness and requests -----------------------------------------------------------

bool AdManager::IsBannerReady() const { return _isInitialized; }
// The SDK is asked only after it has started; before that the answer is simply false.
bool AdManager::IsInterstitialReady() const { return _isInitialized && _sdk.IsInterstitialReady(); }
bool AdManager::IsRewardedVideoReady() const { return _isInitialized && _sdk.IsRewardedVideoAvailable(); }

// These requests check neither start-up nor availability, so callers should ask the matching
// Is...Ready method first.
void AdManager::ShowBanner() { _sdk.ShowBanner(); }
void AdManager::ShowInterstitial() { _sdk.ShowInterstitial(); }
void AdManager::ShowRewardedVideo() { _sdk.ShowRewardedVideo(); }
void AdManager::HideBanner() { _sdk.HideBanner(); }
void AdManager::LoadBanner() { _sdk.LoadBanner(); }
void AdManager::LoadInterstitial() { _sdk.LoadInterstitial(); }
void AdManager::DestroyBanner() { _sdk.DestroyBanner(); }

// ---- listeners ------------------------------------------------------------------------

void AdManager::AddBannerListener(IBannerListener& listener) { _bannerListeners.Add(listener); }
// Each ad kind has its own list, so an object that listens to two kinds must be added to, and
// removed from, both. The lists do not depend on the SDK, so listeners may register before it
// starts; they hear nothing until the relays are wired.
void AdManager::RemoveBannerListener(IBannerListener& listener) { _bannerListeners.Remove(listener); }
void AdManager::AddInterstitialListener(IInterstitialListener& listener) { _interstitialListeners.Add(listener); }
void AdManager::RemoveInterstitialListener(IInterstitialListener& listener) {
    _interstitialListeners.Remove(listener);
}
void AdManager::AddRewardedVideoListener(IRewardedVideoListener& listener) { _rewardedVideoListeners.Add(listener); }
void AdManager::RemoveRewardedVideoListener(IRewardedVideoListener& listener) {
    _rewardedVideoListeners.Remove(listener);
}

// ---- relays ---------------------------------------------------------------------------

void AdManager::OnBannerLoaded(const std::string& adUnitID) {
    // The lambda borrows the event's arguments by reference, here and in the relays below, so they
    // are valid only during the call. A listener that needs the ad unit id later must copy it.
    _bannerListeners.Relay([&](IBannerListener& l) { l.OnBannerLoaded(adUnitID); });
}
void AdManager::OnBannerFailed(const std::string& adUnitID, const std::string& errorMessage) {
    _bannerListeners.Relay([&](IBannerListener& l) { l.OnBannerFailed(adUnitID, errorMessage); });
}
void AdManager::OnBannerClicked(const std::string& adUnitID) {
    _bannerListeners.Relay([&](IBannerListener& l) { l.OnBannerClicked(adUnitID); });
}
void AdManager::OnBannerExpanded(const std::string& adUnitID) {
    _bannerListeners.Relay([&](IBannerListener& l) { l.OnBannerExpanded(adUnitID); });
}
void AdManager::OnBannerCollapsed(const std::string& adUnitID) {
    _bannerListeners.Relay([&](IBannerListener& l) { l.OnBannerCollapsed(adUnitID); });
}

void AdManager::OnInterstitialLoaded(const std::string& adUnitId) {
    _interstitialListeners.Relay([&](IInterstitialListener& l) { l.OnInterstitialLoaded(adUnitId); });
}
void AdManager::OnInterstitialFailed(const std::string& adUnitId, const std::string& errorCode) {
    _interstitialListeners.Relay([&](IInterstitialListener& l) { l.OnInterstitialFailed(adUnitId, errorCode); });
}
void AdManager::OnInterstitialDismissed(const std::string& adUnitId) {
    _interstitialListeners.Relay([&](IInterstitialListener& l) { l.OnInterstitialDismissed(adUnitId); });
}
void AdManager::OnInterstitialExpired(const std::string& adUnitId) {
    _interstitialListeners.Relay([&](IInterstitialListener& l) { l.OnInterstitialExpired(adUnitId); });
}
void AdManager::OnInterstitialShown(const std::string& adUnitId) {
    _interstitialListeners.Relay([&](IInterstitialListener& l) { l.OnInterstitialShown(adUnitId); });
}
void AdManager::OnInterstitialClicked(const std::string& adUnitId) {
    _interstitialListeners.Relay([&](IInterstitialListener& l) { l.OnInterstitialClicked(adUnitId); });
}

void AdManager::OnRewardedVideoLoaded(const std::string& adUnitId) {
    _rewardedVideoListeners.Relay([&](IRewardedVideoListener& l) { l.OnRewardedVideoLoaded(adUnitId); });
}
void AdManager::OnRewardedVideoFailed(const std::string& adUnitId, const std::string& errorMessage) {
    _rewardedVideoListeners.Relay([&](IRewardedVideoListener& l) { l.OnRewardedVideoFailed(adUnitId, errorMessage); });
}
void AdManager::OnRewardedVideoExpired(const std::string& adUnitId) {
    _rewardedVideoListeners.Relay([&](IRewardedVideoListener& l) { l.OnRewardedVideoExpired(adUnitId); });
}
void AdManager::OnRewardedVideoShown(const std::string& adUnitId) {
    _rewardedVideoListeners.Relay([&](IRewardedVideoListener& l) { l.OnRewardedVideoShown(adUnitId); });
}
void AdManager::OnRewardedVideoClicked(const std::string& adUnitId) {
    _rewardedVideoListeners.Relay([&](IRewardedVideoListener& l) { l.OnRewardedVideoClicked(adUnitId); });
}
// Reported apart from OnRewardedVideoFailed, so a listener that waits for the outcome of a video
// has to handle both.
void AdManager::OnRewardedVideoPlayFailed(const std::string& adUnitId, const std::string& errorMessage) {
    _rewardedVideoListeners.Relay(
        [&](IRewardedVideoListener& l) { l.OnRewardedVideoPlayFailed(adUnitId, errorMessage); });
}
// Nothing is credited here. The call is made for the listeners on the list, so only one of them
// should grant the reward: two that each grant it would pay twice for one video.
void AdManager::OnRewardedVideoRewardReceived(const std::string& adUnitId, const Platform::AdReward& reward,
                                              const Platform::AdInfo& adInfo) {
    _rewardedVideoListeners.Relay(
        [&](IRewardedVideoListener& l) { l.OnRewardedVideoRewardReceived(adUnitId, reward, adInfo); });
}
// No state is kept between the reward and the closing, so listeners see the two in whatever order
// the SDK raises them.
void AdManager::OnRewardedVideoClosed(const std::string& adUnitId) {
    _rewardedVideoListeners.Relay([&](IRewardedVideoListener& l) { l.OnRewardedVideoClosed(adUnitId); });
}
void AdManager::OnRewardedVideoFromAppLeft(const std::string& adUnitId) {
    _rewardedVideoListeners.Relay([&](IRewardedVideoListener& l) { l.OnRewardedVideoFromAppLeft(adUnitId); });
}
// Carries only the result, with no ad unit id, so a listener cannot tell from this call alone
// which ad unit it belongs to.
void AdManager::OnRewardedAdResultCallback(Platform::RewardedAdResult result) {
    _rewardedVideoListeners.Relay([&](IRewardedVideoListener& l) { l.OnRewardedAdResultCallback(result); });
}

}  // namespace Velmora::Game
