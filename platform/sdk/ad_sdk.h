#pragma once
// The publisher's ad SDK as the game sees it: one initialise call with the key and the
// ad units, readiness queries, load/show/hide/destroy per format, and an event for every
// outcome. Outcomes never come back as return values; they arrive later as events, on
// the main thread.
#include "platform/scene/event.h"

#include <string>
#include <vector>

namespace Velmora::Platform {

enum class AdFormat { Banner = 0, Interstitial = 1, RewardedVideo = 2 };

// What a watched rewarded video grants, as the SDK describes it.
struct AdReward {
    std::string Label;
    int Amount = 0;
};

// What the SDK tells about the ad that was shown.
struct AdInfo {
    std::string AdUnitId;
    AdFormat Format = AdFormat::RewardedVideo;
    std::string NetworkName;
    double Revenue = 0.0;
};

// How a rewarded video ended.
enum class RewardedAdResult { Failed = 0, Skipped = 1, Finished = 2 };

class IAdSdk {
public:
    virtual ~IAdSdk() = default;

    // Starts the SDK; `Initialized` follows once, later (or never, when it cannot start).
    virtual void Initialize(const std::string& appKey, const std::vector<std::string>& rewardedVideoAdUnits,
                            const std::vector<std::string>& bannerAdUnits,
                            const std::vector<std::string>& interstitialAdUnits, bool debugMode) = 0;

    virtual bool IsInterstitialReady() const = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;

    // Each acts on the configured ad unit of its format.
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void LoadBanner() = 0;
    virtual void DestroyBanner() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowRewardedVideo() = 0;

    // ---- events (arguments: ad unit id first, then what the event carries) -------------
    Event<const std::string&> Initialized;  // a status text nobody needs

    Event<const std::string&> BannerLoaded;
    Event<const std::string&, const std::string&> BannerFailed;  // error message
    Event<const std::string&> BannerClicked;
    Event<const std::string&> BannerExpanded;
    Event<const std::string&> BannerCollapsed;

    Event<const std::string&> InterstitialLoaded;
    Event<const std::string&, const std::string&> InterstitialFailed;  // error code text
    Event<const std::string&> InterstitialDismissed;
    Event<const std::string&> InterstitialShown;
    Event<const std::string&> InterstitialClicked;

    Event<const std::string&> RewardedVideoLoaded;
    Event<const std::string&, const std::string&> RewardedVideoFailed;  // failed to load
    Event<const std::string&> RewardedVideoShown;
    Event<const std::string&> RewardedVideoClicked;
    Event<const std::string&, const std::string&> RewardedVideoPlayFailed;
    Event<const std::string&, const AdReward&, const AdInfo&> RewardedVideoRewardReceived;
    Event<const std::string&> RewardedVideoClosed;
    // The SDK's one result slot; receivers chain onto it.
    Event<RewardedAdResult> RewardedAdResultCallback;
};

}  // namespace Velmora::Platform
