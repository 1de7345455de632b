/*
 * Takes StandInAdSdk through its life on a clock moved by hand: start-up, loading with and without
 * fill, showing, clicking, closing and destruction. Calls on the SDK only ask for something; the
 * events arrive when the RealTimeScheduler is advanced, and EventLog turns them into text lines
 * whose order the tests compare. Network ties scheduler, SDK and log together. Take empties the
 * log, so each check covers just what came since the last one.
 */
#include "platform/sdk/stand_in_ad_sdk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Velmora::Platform;

namespace {

const std::vector<std::string> Banner{"b000000000000001"};
const std::vector<std::string> Inter{"i000000000000002"};
const std::vector<std::string> Rewarded{"r000000000000003"};

// Every event of the SDK as one line, in the order raised.
struct EventLog {
    explicit EventLog(StandInAdSdk& sdk) {
        // Both helpers return a handler that drops the event's first string and records a fixed
        // name; the second also appends the error, as in "banner failed:no fill". The handlers
        // keep this log's address, so it must stay where it was built.
        auto one = [this](const char* name) { return [this, name](const std::string&) { lines.push_back(name); }; };
        auto two = [this](const char* name) {
            return [this, name](const std::string&, const std::string& e) { lines.push_back(std::string(name) + ":" + e); };
        };
        sdk.Initialized.Add(one("initialized"));
        sdk.BannerLoaded.Add(one("banner loaded"));
        sdk.BannerFailed.Add(two("banner failed"));
        sdk.BannerClicked.Add(one("banner clicked"));
        sdk.BannerExpanded.Add(one("banner expanded"));
        sdk.BannerCollapsed.Add(one("banner collapsed"));
        sdk.InterstitialLoaded.Add(one("interstitial loaded"));
        sdk.InterstitialFailed.Add(two("interstitial failed"));
        sdk.InterstitialShown.Add(one("interstitial shown"));
        sdk.InterstitialClicked.Add(one("interstitial clicked"));
        sdk.InterstitialDismissed.Add(one("interstitial dismissed"));
        sdk.RewardedVideoLoaded.Add(one("rewarded loaded"));
        sdk.RewardedVideoFailed.Add(two("rewarded failed"));
        sdk.RewardedVideoShown.Add(one("rewarded shown"));
        sdk.RewardedVideoClicked.Add(one("rewarded clicked"));
        sdk.RewardedVideoPlayFailed.Add(two("rewarded play failed"));
        sdk.RewardedVideoRewardReceived.Add([this](const std::string&, const AdReward& r, const AdInfo&) {
            lines.push_back("reward " + r.Label + " x" + std::to_string(r.Amount));
        });
        sdk.RewardedVideoClosed.Add(one("rewarded closed"));
        sdk.RewardedAdResultCallback.Add([this](RewardedAdResult r) {
            lines.push_back(r == RewardedAdResult::Finished  ? "result finished"
                            : r == RewardedAdResult::Skipped ? "result skipped"
                                                             : "result failed");
        });
    }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
    std::vector<std::string> lines;
};

// A fill rate of 1.0 makes every load succeed, so tests about showing ads do not depend on a
// random draw.
StandInAdSdkSettings Certain() {
    StandInAdSdkSettings s;
    s.bannerFillRate = s.interstitialFillRate = s.rewardedFillRate = 1.0;
    return s;
}

struct Network {
    explicit Network(StandInAdSdkSettings s = Certain()) : sdk(scheduler, s), log(sdk) {}
    // Advances by exactly the start-up delay, so "initialized" is logged while the rewarded video
    // is still loading.
    void Start() {
        sdk.Initialize("key", Rewarded, Banner, Inter, false);
        scheduler.Advance(sdk.Settings().initDelaySeconds);
    }
    // Past the rewarded video's own load after start-up.
    void StartAndLoadRewarded() {
        Start();
        scheduler.Advance(sdk.Settings().rewardedLoadSeconds);
        log.Take();
    }
    // Declaration order matters: the SDK is built on the scheduler and the log on the SDK.
    // Destruction runs backwards, so the scheduler is still there when the SDK cancels what it
    // scheduled.
    RealTimeScheduler scheduler;
    StandInAdSdk sdk;
    EventLog log;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST(StandInAdSdkStartUp, InitialisesOnceAfterTheDelayAndThenLoadsARewardedVideo) {
    Network n;
    // Further Initialize calls made while the first is still under way must add nothing; otherwise
    // "initialized" would be logged twice.
    n.sdk.Initialize("key", Rewarded, Banner, Inter, false);
    n.sdk.Initialize("key", Rewarded, Banner, Inter, false);
    n.scheduler.Advance(n.sdk.Settings().initDelaySeconds - 0.01);
    EXPECT_FALSE(n.sdk.IsInitialized());
    EXPECT_TRUE(n.log.lines.empty());
    n.scheduler.Advance(0.01);
    EXPECT_TRUE(n.sdk.IsInitialized());
    EXPECT_EQ(n.log.Take(), Lines{"initialized"});
    n.scheduler.Advance(n.sdk.Settings().rewardedLoadSeconds);
    EXPECT_EQ(n.log.Take(), Lines{"rewarded loaded"});
    EXPECT_TRUE(n.sdk.IsRewardedVideoAvailable());
    // A loaded video stays loaded until it is shown, so a long wait brings no further load events.
    n.scheduler.Advance(100);
    EXPECT_TRUE(n.log.lines.empty());
}

TEST(StandInAdSdkStartUp, ANetworkThatCannotStartNeverSaysItHasAndRefusesLoads) {
    StandInAdSdkSettings s = Certain();
    s.initializes = false;
    Network n(s);
    n.sdk.Initialize("key", Rewarded, Banner, Inter, false);
    // A load on an SDK that has not started is answered with a failure rather than left waiting,
    // so the caller is told.
    n.sdk.LoadInterstitial();
    n.scheduler.Advance(60);
    EXPECT_FALSE(n.sdk.IsInitialized());
    EXPECT_EQ(n.log.Take(), Lines{"interstitial failed:SDK not initialised"});
}

TEST(StandInAdSdkLoading, EachFormatLoadsAfterItsLatencyOrFailsWithNoFill) {
    struct Case {
        double fill;
        AdFormat format;
        Lines expected;
    };
    const Case cases[] = {
        {1.0, AdFormat::Banner, {"banner loaded"}},
        {0.0, AdFormat::Banner, {"banner failed:no fill"}},
        {1.0, AdFormat::Interstitial, {"interstitial loaded"}},
        {0.0, AdFormat::Interstitial, {"interstitial failed:no fill"}},
        {0.0, AdFormat::RewardedVideo, {"rewarded failed:no fill"}},
    };
    for (const Case& c : cases) {
        StandInAdSdkSettings s;
        s.bannerFillRate = s.interstitialFillRate = s.rewardedFillRate = c.fill;
        Network n(s);
        n.Start();
        n.log.Take();
        double latency = s.rewardedLoadSeconds;  // rewarded videos load by themselves
        if (c.format == AdFormat::Banner) n.sdk.LoadBanner(), latency = s.bannerLoadSeconds;
        if (c.format == AdFormat::Interstitial) n.sdk.LoadInterstitial(), latency = s.interstitialLoadSeconds;
        n.scheduler.Advance(latency - 0.01);
        // The rewarded video has been loading by itself since start-up, so its result can fall
        // into this window whichever format is tested. It is removed so that the check sees only
        // early banner or interstitial events.
        Lines early = n.log.Take();
        std::erase(early, "rewarded failed:no fill");
        std::erase(early, "rewarded loaded");
        EXPECT_TRUE(early.empty()) << c.fill << " " << static_cast<int>(c.format);
        n.scheduler.Advance(0.01);
        Lines got = n.log.Take();
        if (c.format != AdFormat::RewardedVideo) std::erase_if(got, [](const auto& l) { return l.starts_with("rewarded"); });
        EXPECT_EQ(got, c.expected) << c.fill << " " << static_cast<int>(c.format);
    }
}

TEST(StandInAdSdkLoading, AFailedRewardedLoadIsRetriedAfterTheRetryDelay) {
    StandInAdSdkSettings s = Certain();
    s.rewardedFillRate = 0.0;
    Network n(s);
    n.Start();
    n.scheduler.Advance(s.rewardedLoadSeconds);
    EXPECT_EQ(n.log.Take(), (Lines{"initialized", "rewarded failed:no fill"}));
    // Settings gives access to the live values, so the new rate applies to the next draw without a
    // restart.
    n.sdk.Settings().rewardedFillRate = 1.0;
    n.scheduler.Advance(s.rewardedRetrySeconds - 0.01);
    n.scheduler.Advance(0.01);
    // The retry delay has now passed, but that only starts another load; its result needs
    // rewardedLoadSeconds more.
    EXPECT_TRUE(n.log.lines.empty());
    n.scheduler.Advance(s.rewardedLoadSeconds);
    EXPECT_EQ(n.log.Take(), Lines{"rewarded loaded"});
}

TEST(StandInAdSdkLoading, FillDrawsAreSeededAndFollowTheRate) {
    auto outcomes = [](uint64_t seed) {
        StandInAdSdkSettings s;
        s.interstitialFillRate = 0.5;
        s.rewardedFillRate = 1.0;
        s.seed = seed;
        Network n(s);
        n.StartAndLoadRewarded();
        std::string filled;
        for (int i = 0; i < 200; ++i) {
            n.sdk.LoadInterstitial();
            n.scheduler.Advance(s.interstitialLoadSeconds);
            filled += n.sdk.IsInterstitialReady() ? '1' : '0';
            // A ready ad has to be played to its end here. It would otherwise still count as
            // ready, and the next round would record a 1 whatever its own draw was.
            if (n.sdk.IsInterstitialReady()) {
                n.sdk.ShowInterstitial();
                n.scheduler.Advance(0);
                n.scheduler.Advance(s.interstitialSeconds);
            }
        }
        return filled;
    };
    const std::string a = outcomes(7);
    EXPECT_EQ(a, outcomes(7));
    EXPECT_NE(a, outcomes(8));
    // At a rate of 0.5, 200 draws average 100 with a standard deviation of about 7, so the bounds
    // lie some four deviations away on either side. The seed is fixed, so the count does not vary
    // from run to run.
    const auto fills = std::count(a.begin(), a.end(), '1');
    EXPECT_GT(fills, 70);
    EXPECT_LT(fills, 130);
}

TEST(StandInAdSdkShowing, AnInterstitialIsShownClickedAndDismissedWhenItHasPlayed) {
    Network n;
    n.StartAndLoadRewarded();
    n.sdk.LoadInterstitial();
    n.scheduler.Advance(n.sdk.Settings().interstitialLoadSeconds);
    EXPECT_EQ(n.log.Take(), Lines{"interstitial loaded"});
    n.sdk.ShowInterstitial();
    EXPECT_TRUE(n.log.lines.empty()) << "events never arrive inside the call that asked for them";
    n.scheduler.Advance(0);
    n.sdk.ClickAd();
    n.scheduler.Advance(1.0);
    const StandInAdScreen screen = n.sdk.Screen();
    EXPECT_TRUE(screen.OnScreen);
    EXPECT_EQ(screen.Format, AdFormat::Interstitial);
    EXPECT_EQ(screen.AdUnitId, Inter[0]);
    EXPECT_NEAR(screen.SecondsLeft, n.sdk.Settings().interstitialSeconds - 1.0, 1e-9);
    EXPECT_FALSE(n.sdk.IsInterstitialReady());
    // One second has already played, so this runs one second past the end and the dismissal is
    // certain to be due.
    n.scheduler.Advance(n.sdk.Settings().interstitialSeconds);
    EXPECT_EQ(n.log.Take(), (Lines{"interstitial shown", "interstitial clicked", "interstitial dismissed"}));
    EXPECT_FALSE(n.sdk.Screen().OnScreen);
    EXPECT_FALSE(n.sdk.IsInterstitialReady()) << "an ad plays once";
}

TEST(StandInAdSdkShowing, ARewardedVideoWatchedToTheEndGrantsTheRewardThenCloses) {
    Network n;
    n.StartAndLoadRewarded();
    n.sdk.ShowRewardedVideo();
    n.scheduler.Advance(0);
    // Stopping 0.01 s short shows that the reward is tied to the full length: until then only the
    // start of the video is logged.
    n.scheduler.Advance(n.sdk.Settings().rewardedSeconds - 0.01);
    EXPECT_EQ(n.log.Take(), Lines{"rewarded shown"});
    n.scheduler.Advance(0.01);
    EXPECT_EQ(n.log.Take(), (Lines{"reward Reward x1", "rewarded closed", "result finished"}));
    n.scheduler.Advance(n.sdk.Settings().rewardedLoadSeconds);
    EXPECT_EQ(n.log.Take(), Lines{"rewarded loaded"}) << "the next video loads by itself";
}

TEST(StandInAdSdkShowing, ARewardedVideoClosedEarlyGrantsNothing) {
    Network n;
    n.StartAndLoadRewarded();
    n.sdk.ShowRewardedVideo();
    n.scheduler.Advance(0);
    n.scheduler.Advance(n.sdk.Settings().rewardedSeconds / 2);
    n.sdk.CloseAd();
    // This runs past the moment the reward would have been due, so a timer left over from the
    // closed ad would show up as an extra line.
    n.scheduler.Advance(n.sdk.Settings().rewardedSeconds);
    EXPECT_EQ(n.log.Take(), (Lines{"rewarded shown", "rewarded closed", "result skipped"}));
}

TEST(StandInAdSdkShowing, WithoutClosingByItselfARewardedVideoWaitsForTheCloseButtonAfterItsReward) {
    StandInAdSdkSettings s = Certain();
    s.closesByItself = false;
    Network n(s);
    n.StartAndLoadRewarded();
    n.sdk.ShowRewardedVideo();
    n.scheduler.Advance(0);
    // The 30 seconds past the end show that nothing else closes the ad and that SecondsLeft stops
    // at 0 instead of going negative.
    n.scheduler.Advance(s.rewardedSeconds + 30);
    EXPECT_EQ(n.log.Take(), (Lines{"rewarded shown", "reward Reward x1"}));
    EXPECT_TRUE(n.sdk.Screen().OnScreen);
    EXPECT_TRUE(n.sdk.Screen().RewardEarned);
    EXPECT_DOUBLE_EQ(n.sdk.Screen().SecondsLeft, 0.0);
    // The reward has been earned by now, so closing reports "finished"; the same call halfway
    // through a video reports "skipped".
    n.sdk.CloseAd();
    n.scheduler.Advance(0);
    EXPECT_EQ(n.log.Take(), (Lines{"rewarded closed", "result finished"}));
}

TEST(StandInAdSdkShowing, ShowsThatCannotPlayFailWithTheirReason) {
    struct Case {
        const char* name;
        bool load;
        bool failNext;
        AdFormat format;
        Lines expected;
    };
    const Case cases[] = {
        {"nothing loaded", false, false, AdFormat::Interstitial, {"interstitial failed:no ad ready"}},
        {"told to fail", true, true, AdFormat::Interstitial, {"interstitial failed:player crashed"}},
        {"told to fail", true, true, AdFormat::RewardedVideo, {"rewarded play failed:player crashed", "result failed"}},
    };
    for (const Case& c : cases) {
        Network n;
        n.StartAndLoadRewarded();
        // Only the interstitial needs loading here, as StartAndLoadRewarded has already loaded the
        // rewarded video.
        if (c.load) {
            n.sdk.LoadInterstitial();
            n.scheduler.Advance(n.sdk.Settings().interstitialLoadSeconds);
            n.log.Take();
        }
        if (c.failNext) n.sdk.FailNextShow("player crashed");
        c.format == AdFormat::Interstitial ? n.sdk.ShowInterstitial() : n.sdk.ShowRewardedVideo();
        n.scheduler.Advance(10);
        // A rewarded show that fails raises the result callback as well, so code listening only
        // for the result still gets an answer.
        EXPECT_EQ(n.log.Take(), c.expected) << c.name;
        EXPECT_FALSE(n.sdk.Screen().OnScreen) << c.name;
    }
}

TEST(StandInAdSdkShowing, OnlyOneFullScreenAdAtATime) {
    Network n;
    n.StartAndLoadRewarded();
    n.sdk.LoadInterstitial();
    n.scheduler.Advance(n.sdk.Settings().interstitialLoadSeconds);
    n.log.Take();
    // Both ads are loaded and both shows are asked for before the scheduler moves. The first one
    // asked for wins, and the other is refused rather than queued.
    n.sdk.ShowRewardedVideo();
    n.sdk.ShowInterstitial();
    n.scheduler.Advance(0);
    EXPECT_EQ(n.log.Take(), (Lines{"rewarded shown", "interstitial failed:another ad is on screen"}));
    EXPECT_EQ(n.sdk.Screen().Format, AdFormat::RewardedVideo);
}

TEST(StandInAdSdkBanner, IsVisibleOnlyWhenLoadedAndShownAndExpandsWhenClicked) {
    Network n;
    n.StartAndLoadRewarded();
    // The request to show is remembered: the banner appears as soon as its load completes, without
    // a second ShowBanner.
    n.sdk.ShowBanner();
    EXPECT_FALSE(n.sdk.BannerVisible());
    n.sdk.LoadBanner();
    n.scheduler.Advance(n.sdk.Settings().bannerLoadSeconds);
    EXPECT_TRUE(n.sdk.BannerVisible());
    n.sdk.ClickBanner();
    n.scheduler.Advance(0);
    n.scheduler.Advance(n.sdk.Settings().bannerExpandedSeconds);
    EXPECT_EQ(n.log.Take(), (Lines{"banner loaded", "banner clicked", "banner expanded", "banner collapsed"}));
    n.sdk.HideBanner();
    EXPECT_FALSE(n.sdk.BannerVisible());
    n.sdk.ShowBanner();
    // Destroying throws away the loaded ad as well, so the ShowBanner that follows has nothing to
    // display.
    n.sdk.DestroyBanner();
    EXPECT_FALSE(n.sdk.BannerVisible());
    n.sdk.ShowBanner();
    EXPECT_FALSE(n.sdk.BannerVisible()) << "a destroyed banner has to load again";
}

TEST(StandInAdSdkLifetime, GoingAwayCancelsEverythingItScheduled) {
    // Declared outside the block so that it outlives the SDK and can still be asked what is
    // pending.
    RealTimeScheduler scheduler;
    {
        StandInAdSdk sdk(scheduler, Certain());
        sdk.Initialize("key", Rewarded, Banner, Inter, false);
        sdk.LoadBanner();
        // Without this check, the zero after the block could simply mean that nothing had been
        // scheduled.
        EXPECT_GT(scheduler.Pending(), 0u);
    }
    EXPECT_EQ(scheduler.Pending(), 0u);
    scheduler.Advance(60);
}

TEST(StandInAdSdkLifetime, TheApplicationsFramesDriveIt) {
    Application app;
    RealTimeScheduler scheduler(app);
    StandInAdSdk sdk(scheduler, Certain());
    sdk.Initialize("key", Rewarded, Banner, Inter, false);
    // Only the application is advanced; the scheduler built on it follows along. The extra 0.05 s
    // keeps the check from depending on frame steps adding up to exactly the delay.
    app.Advance(sdk.Settings().initDelaySeconds + 0.05);
    EXPECT_TRUE(sdk.IsInitialized());
}
