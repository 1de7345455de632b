#pragma once
// How the stand-in ad network behaves. The defaults feel like a decent real network on
// a phone: start-up takes a second, ads arrive within a couple of seconds and most
// requests fill, a full-screen ad plays for a few seconds.
#include <cstdint>
#include <string>

namespace Velmora::Platform {

struct StandInAdSdkSettings {
    // Start-up: seconds from Initialize to the Initialized event. When `initializes` is
    // false the SDK never starts (no network, bad key), which the game must survive.
    double initDelaySeconds = 1.0;
    bool initializes = true;

    // Load latency in seconds, per format.
    double bannerLoadSeconds = 0.5;
    double interstitialLoadSeconds = 1.5;
    double rewardedLoadSeconds = 2.0;

    // Chance in 0..1 that a load fills (0: every load fails with "no fill", 1: never).
    double bannerFillRate = 0.95;
    double interstitialFillRate = 0.9;
    double rewardedFillRate = 0.9;

    // Rewarded videos load by themselves after start-up and after each one is closed;
    // a failed load is retried after this many seconds.
    double rewardedRetrySeconds = 5.0;

    // Seconds of real time a full-screen ad plays, counted from its shown event.
    double interstitialSeconds = 3.0;
    double rewardedSeconds = 5.0;
    // True: the ad closes by itself when it has played (headless runs). False: it stays
    // until the front end's close button calls CloseAd(); a rewarded video still grants
    // its reward when it has played to the end.
    bool closesByItself = true;

    // How long a clicked banner stays expanded before it collapses.
    double bannerExpandedSeconds = 2.0;

    // What a watched rewarded video grants.
    std::string rewardLabel = "Reward";
    int rewardAmount = 1;

    // Seeds the network's own draws, so ad fills never disturb the game's random source.
    uint64_t seed = 1;
};

}  // namespace Velmora::Platform
