#pragma once
// A simulated ad network behind IAdSdk. It starts after a delay, loads each format
// with a latency and a seeded fill draw, and "plays" full-screen ads for a few seconds
// of real time, raising the events a real SDK raises, in the same order:
//   load:          loaded | failed
//   interstitial:  shown -> (clicked) -> dismissed
//   rewarded:      shown -> (clicked) -> reward received -> closed -> result Finished
//   rewarded, closed before the end: shown -> closed -> result Skipped
//   show that cannot play: interstitial failed | rewarded play failed -> result Failed
// Every event is raised from the real-time scheduler, never inside the call that asked
// for it, so game code is never re-entered through the SDK.
// A front end draws Screen() and BannerVisible() and wires its buttons to CloseAd(),
// ClickAd() and ClickBanner().
#include "platform/app/random.h"
#include "platform/app/real_time_scheduler.h"
#include "platform/sdk/ad_sdk.h"
#include "platform/sdk/stand_in_ad_sdk_settings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Velmora::Platform {

// The full-screen ad on screen, if any, as a front end draws it.
struct StandInAdScreen {
    bool OnScreen = false;
    AdFormat Format = AdFormat::Interstitial;
    std::string AdUnitId;
    double Duration = 0.0;
    double SecondsLeft = 0.0;
    bool RewardEarned = false;  // a rewarded video that has played to the end
};

class StandInAdSdk final : public IAdSdk {
public:
    // The scheduler must outlive the SDK.
    explicit StandInAdSdk(RealTimeScheduler& scheduler, StandInAdSdkSettings settings = {});
    ~StandInAdSdk() override;
    StandInAdSdk(const StandInAdSdk&) = delete;
    StandInAdSdk& operator=(const StandInAdSdk&) = delete;

    void Initialize(const std::string& appKey, const std::vector<std::string>& rewardedVideoAdUnits,
                    const std::vector<std::string>& bannerAdUnits, const std::vector<std::string>& interstitialAdUnits,
                    bool debugMode) override;
    bool IsInterstitialReady() const override;
    bool IsRewardedVideoAvailable() const override;
    void ShowBanner() override;
    void HideBanner() override;
    void LoadBanner() override;
    void DestroyBanner() override;
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    void ShowRewardedVideo() override;

    // ---- for front ends, debug panels and tests ----------------------------------------
    bool IsInitialized() const { return _initialized; }
    StandInAdScreen Screen() const;
    bool BannerVisible() const { return _banner.loaded && _bannerShown; }
    // The close button: a rewarded video closed before its end grants nothing.
    void CloseAd();
    // A tap on the full-screen ad, or on the banner (which expands, then collapses).
    void ClickAd();
    void ClickBanner();
    // The next show of a full-screen ad fails to play with this reason.
    void FailNextShow(std::string reason);
    // Changes take effect from the next request.
    StandInAdSdkSettings& Settings() { return _settings; }

private:
    struct Slot {
        std::vector<std::string> units;
        bool loading = false;
        bool loaded = false;
        RealTimeScheduler::Handle pending = 0;
        const std::string& Unit() const;
    };
    struct Playing {
        AdFormat format;
        std::string unit;
        double start = 0.0;
        double duration = 0.0;
        bool rewardEarned = false;
        RealTimeScheduler::Handle timer = 0;
    };

    void Load(Slot& slot, AdFormat format);
    void Loaded(Slot& slot, AdFormat format);
    void RaiseLoadFailed(AdFormat format, const std::string& unit, const std::string& error);
    bool Fills(double rate);
    void ShowFullScreen(Slot& slot, AdFormat format);
    void FailShow(AdFormat format, const std::string& unit, const std::string& reason);
    void Display(AdFormat format, std::string unit);
    void PlayedToEnd();
    void Close();
    RealTimeScheduler::Handle Later(double seconds, std::function<void()> action);
    void CancelTimer(RealTimeScheduler::Handle handle);

    RealTimeScheduler& _scheduler;
    StandInAdSdkSettings _settings;
    Random _random;
    bool _initializeCalled = false;
    bool _initialized = false;
    Slot _banner;
    Slot _interstitial;
    Slot _rewarded;
    bool _bannerShown = false;
    bool _showStarting = false;  // a show has been asked for and its shown event is due
    std::optional<Playing> _playing;
    std::optional<std::string> _failNextShow;
    // Our scheduled calls (our id, scheduler handle), cancelled when the SDK goes.
    std::vector<std::pair<uint64_t, RealTimeScheduler::Handle>> _timers;
    uint64_t _nextTimer = 0;
};

}  // namespace Velmora::Platform
