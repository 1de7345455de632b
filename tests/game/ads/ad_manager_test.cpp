/*
 * Checks the ad manager as a relay between an ad SDK and the game's listeners: requests go down to
 * the SDK, its events come back up to every listener of that ad format. Two harnesses drive it.
 * One records SDK calls and lets the test raise events by hand, for exact control over start-up,
 * listener lists and disposal. The other runs a simulated network on a scheduler, for the order of
 * events over a whole ad. Listeners write into a shared log, so order is checked both between
 * listeners and between events.
 */
#include "game/ads/ad_manager.h"

#include "ad_test_support.h"
#include "platform/sdk/stand_in_ad_sdk.h"

#include <gtest/gtest.h>

using namespace Velmora;
using namespace Velmora::Game;
using namespace Velmora::Game::AdTests;

namespace {

// The manager over an SDK whose events the test raises by hand.
struct ByHand {
    ByHand() : manager(sdk, TestSettings()) {}
    // The manager has to be asked to start before the event is raised, as it is that request which
    // makes it wait for the SDK.
    void Start() {
        manager.InitTesmarAdSDK([this] { ++initialisedCalls; });
        sdk.Initialized.Invoke("ok");
    }
    // Declared before the manager, which is built on it, so it is also destroyed after it.
    RecordingAdSdk sdk;
    AdManager manager;
    int initialisedCalls = 0;
};

// The manager over the simulated network, every load certain to fill.
struct Simulated {
    Simulated() : sdk(scheduler, Certain()), manager(sdk, TestSettings()) {}
    // Fill rates of 1.0 take chance out of the tests. The remaining settings keep their defaults,
    // and tests read their durations from the SDK instead of repeating numbers.
    static Platform::StandInAdSdkSettings Certain() {
        Platform::StandInAdSdkSettings s;
        s.bannerFillRate = s.interstitialFillRate = s.rewardedFillRate = 1.0;
        return s;
    }
    // Waits twice: first for the SDK to start, then for the rewarded video that it loads by
    // itself. A rewarded listener added before this call therefore already has a "loaded" entry in
    // its log.
    void Start() {
        manager.InitTesmarAdSDK({});
        scheduler.Advance(sdk.Settings().initDelaySeconds);
        scheduler.Advance(sdk.Settings().rewardedLoadSeconds);
    }
    void Run(double seconds) {
        // The zero step delivers what is already due before time moves on.
        scheduler.Advance(0);
        scheduler.Advance(seconds);
    }
    Platform::RealTimeScheduler scheduler;
    Platform::StandInAdSdk sdk;
    AdManager manager;
};

// These must equal the ad units in TestSettings. The start-up test checks that they reach the SDK,
// and the simulated network reports its events under them.
const std::string B = "bbbbbbbbbbbbbbbb";
const std::string I = "iiiiiiiiiiiiiiii";
const std::string R = "rrrrrrrrrrrrrrrr";

}  // namespace

// ---- start-up -------------------------------------------------------------------------

TEST(AdManagerStartUp, StartsTheSdkWithTheBuildSettingsAndCallsBackOnceWhenItHasStarted) {
    Platform::RealTimeScheduler scheduler;
    Platform::StandInAdSdk sdk(scheduler);
    AdManager manager(sdk, TestSettings());
    int calls = 0;
    manager.InitTesmarAdSDK([&] { ++calls; });
    // Stops 0.01 s short of the start-up delay to show that nothing is reported early. The next
    // step of 0.01 s completes it.
    scheduler.Advance(sdk.Settings().initDelaySeconds - 0.01);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(manager.IsInitialized());
    scheduler.Advance(0.01);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(manager.IsInitialized());
    // A long further wait shows that the callback is not repeated.
    scheduler.Advance(60);
    EXPECT_EQ(calls, 1);

    RecordingAdSdk recorded;
    AdManager other(recorded, TestSettings());
    other.InitTesmarAdSDK({});
    // The SDK takes the units in the order rewarded, banner, interstitial, which differs from the
    // banner-first order used elsewhere here. All of them are strings, so a mix-up would compile.
    EXPECT_EQ(recorded.calls, Lines{"Initialize(" + std::string(86, 'k') + "," + R + "," + B + "," + I + ",release)"});
}

TEST(AdManagerStartUp, ASecondCallerIsToldOnceAndTheSdkIsStartedOnce) {
    ByHand h;
    int early = 0, late = 0;
    h.manager.InitTesmarAdSDK([&] { ++early; });
    h.manager.InitTesmarAdSDK([&] { ++early; });
    h.sdk.Initialized.Invoke("ok");
    // A second start event must neither call the callers again nor attach a second set of
    // handlers.
    h.sdk.Initialized.Invoke("again");
    // The SDK is already running and raises nothing after this, so the callback has to come from
    // the call itself.
    h.manager.InitTesmarAdSDK([&] { ++late; });
    EXPECT_EQ(early, 2);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(h.sdk.calls.size(), 1u);
    // 18 is the number of events in the relay table further down: 5 for banners, 5 for
    // interstitials and 8 for rewarded videos.
    EXPECT_EQ(h.sdk.HandlerCount(), 18u) << "one handler per SDK event, not one per call";
}

TEST(AdManagerStartUp, ASdkThatNeverStartsLeavesEverythingNotReady) {
    ByHand h;
    Lines log;
    RecordingListener listener("L", log);
    h.manager.AddRewardedVideoListener(listener);
    // The SDK claims to have ads, so a "not ready" answer can only come from the manager's own
    // knowledge that start-up has not finished.
    h.sdk.interstitialReady = h.sdk.rewardedAvailable = true;
    h.manager.InitTesmarAdSDK([&] { ++h.initialisedCalls; });
    // Raised without a start event before it, so it must not reach the listener that is already
    // registered.
    h.sdk.RewardedVideoLoaded.Invoke(R);
    EXPECT_FALSE(h.manager.IsBannerReady());
    EXPECT_FALSE(h.manager.IsInterstitialReady());
    EXPECT_FALSE(h.manager.IsRewardedVideoReady());
    EXPECT_EQ(h.initialisedCalls, 0);
    EXPECT_TRUE(log.empty());
}

TEST(AdManagerReadiness, FollowsTheSdkOnceStartedAndTheBannerIsReadyAtOnce) {
    ByHand h;
    h.Start();
    EXPECT_TRUE(h.manager.IsBannerReady()) << "whether or not a banner has loaded";
    EXPECT_FALSE(h.manager.IsInterstitialReady());
    EXPECT_FALSE(h.manager.IsRewardedVideoReady());
    // The flags change after start-up and the manager's answers change with them, so it asks the
    // SDK each time and does not keep a copy.
    h.sdk.interstitialReady = true;
    h.sdk.rewardedAvailable = true;
    EXPECT_TRUE(h.manager.IsInterstitialReady());
    EXPECT_TRUE(h.manager.IsRewardedVideoReady());
}

TEST(AdManagerRequests, ForwardEveryRequestToTheSdkWhetherOrNotItHasStarted) {
    ByHand h;
    auto everything = [&] {
        h.manager.LoadBanner();
        h.manager.ShowBanner();
        h.manager.LoadInterstitial();
        h.manager.ShowInterstitial();
        h.manager.ShowRewardedVideo();
        h.manager.HideBanner();
        h.manager.DestroyBanner();
    };
    // The same order as the calls above. The list is used twice, before and after start-up, to
    // show that the manager neither holds back nor drops a request.
    const Lines expected{"LoadBanner",        "ShowBanner", "LoadInterstitial", "ShowInterstitial",
                         "ShowRewardedVideo", "HideBanner", "DestroyBanner"};
    everything();
    EXPECT_EQ(h.sdk.calls, expected);
    h.sdk.calls.clear();
    h.Start();
    // Start adds an "Initialize" entry of its own, which has to go before the second comparison.
    h.sdk.calls.clear();
    everything();
    EXPECT_EQ(h.sdk.calls, expected);
}

// ---- relay ----------------------------------------------------------------------------

TEST(AdManagerRelay, EverySdkEventReachesTheOperationOfTheSameNameOnEachListenerOfItsFormat) {
    // Pairs an SDK event with the text that a listener should log for it, arguments included. A
    // new SDK event needs a row here, and the handler counts of 18 in the tests change with it.
    struct Case {
        std::function<void(RecordingAdSdk&)> raise;
        std::string call;
    };
    // The values differ from one another, so swapped arguments would show: the expected text has
    // the reward's "Coins" and 3, followed by the ad unit taken from the info.
    const Platform::AdReward reward{"Coins", 3};
    const Platform::AdInfo info{R, Platform::AdFormat::RewardedVideo, "net", 0.0};
    const std::vector<Case> cases = {
        {[](auto& s) { s.BannerLoaded.Invoke(B); }, "OnBannerLoaded(" + B + ")"},
        {[](auto& s) { s.BannerFailed.Invoke(B, "e1"); }, "OnBannerFailed(" + B + ",e1)"},
        {[](auto& s) { s.BannerClicked.Invoke(B); }, "OnBannerClicked(" + B + ")"},
        {[](auto& s) { s.BannerExpanded.Invoke(B); }, "OnBannerExpanded(" + B + ")"},
        {[](auto& s) { s.BannerCollapsed.Invoke(B); }, "OnBannerCollapsed(" + B + ")"},
        {[](auto& s) { s.InterstitialLoaded.Invoke(I); }, "OnInterstitialLoaded(" + I + ")"},
        {[](auto& s) { s.InterstitialFailed.Invoke(I, "204"); }, "OnInterstitialFailed(" + I + ",204)"},
        {[](auto& s) { s.InterstitialDismissed.Invoke(I); }, "OnInterstitialDismissed(" + I + ")"},
        {[](auto& s) { s.InterstitialShown.Invoke(I); }, "OnInterstitialShown(" + I + ")"},
        {[](auto& s) { s.InterstitialClicked.Invoke(I); }, "OnInterstitialClicked(" + I + ")"},
        {[](auto& s) { s.RewardedVideoLoaded.Invoke(R); }, "OnRewardedVideoLoaded(" + R + ")"},
        {[](auto& s) { s.RewardedVideoFailed.Invoke(R, "e2"); }, "OnRewardedVideoFailed(" + R + ",e2)"},
        {[](auto& s) { s.RewardedVideoShown.Invoke(R); }, "OnRewardedVideoShown(" + R + ")"},
        {[](auto& s) { s.RewardedVideoClicked.Invoke(R); }, "OnRewardedVideoClicked(" + R + ")"},
        {[](auto& s) { s.RewardedVideoPlayFailed.Invoke(R, "e3"); }, "OnRewardedVideoPlayFailed(" + R + ",e3)"},
        {[&](auto& s) { s.RewardedVideoRewardReceived.Invoke(R, reward, info); },
         "OnRewardedVideoRewardReceived(" + R + ",Coins,3," + R + ")"},
        {[](auto& s) { s.RewardedVideoClosed.Invoke(R); }, "OnRewardedVideoClosed(" + R + ")"},
        {[](auto& s) { s.RewardedAdResultCallback.Invoke(Platform::RewardedAdResult::Skipped); },
         "OnRewardedAdResultCallback(Skipped)"},
    };
    ByHand h;
    Lines log;
    // Registered before start-up: they hear everything once the SDK has started.
    RecordingListener first("first", log), second("second", log), bannerOnly("banner", log);
    h.manager.AddBannerListener(first);
    h.manager.AddInterstitialListener(first);
    h.manager.AddRewardedVideoListener(first);
    h.manager.AddBannerListener(second);
    h.manager.AddInterstitialListener(second);
    h.manager.AddRewardedVideoListener(second);
    h.manager.AddBannerListener(bannerOnly);
    h.Start();
    for (const Case& c : cases) {
        log.clear();
        c.raise(h.sdk);
        // Delivery follows the order of registration. For a banner event the third listener comes
        // last, giving three entries; for the other formats there are two.
        Lines expected{"first " + c.call, "second " + c.call};
        if (c.call.starts_with("OnBanner")) expected.push_back("banner " + c.call);
        EXPECT_EQ(log, expected) << c.call;
    }
}

TEST(AdManagerRelay, OperationsWithoutAnSdkEventStillRelayWhenCalled) {
    ByHand h;
    Lines log;
    RecordingListener l("L", log);
    h.manager.AddInterstitialListener(l);
    h.manager.AddRewardedVideoListener(l);
    // Called on the manager itself, and without starting the SDK: these operations pass straight
    // to the listeners and do not depend on start-up.
    h.manager.OnInterstitialExpired(I);
    h.manager.OnRewardedVideoExpired(R);
    h.manager.OnRewardedVideoFromAppLeft(R);
    EXPECT_EQ(log, (Lines{"L OnInterstitialExpired(" + I + ")", "L OnRewardedVideoExpired(" + R + ")",
                          "L OnRewardedVideoFromAppLeft(" + R + ")"}));
}

TEST(AdManagerRelay, AListenerAddedTwiceHearsTwiceAndRemovalTakesOneOccurrence) {
    ByHand h;
    Lines log;
    RecordingListener a("a", log), b("b", log);
    // The list is now a, b, a, so one click is heard three times.
    h.manager.AddBannerListener(a);
    h.manager.AddBannerListener(b);
    h.manager.AddBannerListener(a);
    h.Start();
    h.sdk.BannerClicked.Invoke(B);
    EXPECT_EQ(log.size(), 3u);
    log.clear();
    // Takes out the first occurrence. From a, b, a this leaves b, a, and the next click is logged
    // in that order.
    h.manager.RemoveBannerListener(a);
    h.sdk.BannerClicked.Invoke(B);
    EXPECT_EQ(log, (Lines{"b OnBannerClicked(" + B + ")", "a OnBannerClicked(" + B + ")"}));
    h.manager.RemoveBannerListener(a);
    h.manager.RemoveBannerListener(a);  // not there any more: nothing happens
    log.clear();
    h.sdk.BannerClicked.Invoke(B);
    EXPECT_EQ(log, Lines{"b OnBannerClicked(" + B + ")"});
}

// The challenge offer popup hides itself, and so unregisters, inside the reward event.
TEST(AdManagerRelay, AListenerThatRemovesItselfDuringAnEventLetsTheOthersHearIt) {
    ByHand h;
    Lines log;
    RecordingListener popup("popup", log), report("report", log), home("home", log);
    // Names the operation during which the listener runs its "during" action. The listener logs
    // the call first, so its own entry comes before the effects of the action.
    popup.duringOperation = "OnRewardedVideoRewardReceived";
    popup.during = [&] { h.manager.RemoveRewardedVideoListener(popup); };
    h.manager.AddRewardedVideoListener(popup);
    h.manager.AddRewardedVideoListener(report);
    h.manager.AddRewardedVideoListener(home);
    h.Start();
    // The empty info has no ad unit, which is why the expected text ends in ",1,)".
    h.sdk.RewardedVideoRewardReceived.Invoke(R, {"x", 1}, {});
    // A second event shows that the removal lasted: the popup no longer hears it, while the other
    // two do, in their old order.
    h.sdk.RewardedVideoClosed.Invoke(R);
    const std::string reward = "OnRewardedVideoRewardReceived(" + R + ",x,1,)";
    EXPECT_EQ(log, (Lines{"popup " + reward, "report " + reward, "home " + reward,
                          "report OnRewardedVideoClosed(" + R + ")", "home OnRewardedVideoClosed(" + R + ")"}));
}

// Removing a listener while the list is being walked can shift the ones behind it. If listener 2
// removes listener 0 and the list closes up at once, listener 3 moves to index 2, and a loop going
// on to index 3 would skip it. The cases cover removal behind, ahead of and right next to the
// current position.
TEST(AdManagerRelay, AListenerRemovedByAnotherDuringAnEventIsNotCalledAndNobodyElseIsSkipped) {
    struct Case {
        const char* name;
        int remover;  // index of the listener that removes
        int removed;  // index of the listener it removes
        // Listeners expected to hear the first event. An earlier one has already been called when
        // it is removed, so it still counts; a later one must not be called any more.
        Lines heard;
    };
    const Case cases[] = {
        {"a later one", 0, 2, {"0", "1", "3"}},
        {"an earlier one", 2, 0, {"0", "1", "2", "3"}},
        {"the next one", 1, 2, {"0", "1", "3"}},
    };
    for (const Case& c : cases) {
        ByHand h;
        Lines log;
        // The manager is given references to the listeners, so each is allocated on its own and
        // keeps its address while the vector grows.
        std::vector<std::unique_ptr<RecordingListener>> ls;
        for (int i = 0; i < 4; ++i) ls.push_back(std::make_unique<RecordingListener>(std::to_string(i), log));
        ls[c.remover]->duringOperation = "OnInterstitialDismissed";
        RecordingListener* removed = ls[c.removed].get();
        ls[c.remover]->during = [&h, removed] { h.manager.RemoveInterstitialListener(*removed); };
        for (auto& l : ls) h.manager.AddInterstitialListener(*l);
        h.Start();
        h.sdk.InterstitialDismissed.Invoke(I);
        Lines heard;
        // Keeps the part before the first space, which is the listener's name: "3
        // OnInterstitialDismissed(...)" becomes "3".
        for (const auto& line : log) heard.push_back(line.substr(0, line.find(' ')));
        EXPECT_EQ(heard, c.heard) << c.name;
        // Gone for good, and the rest still in order.
        log.clear();
        // Without this the remover would try the same removal again during the second event.
        ls[c.remover]->during = nullptr;
        h.sdk.InterstitialDismissed.Invoke(I);
        // Four listeners less the removed one.
        EXPECT_EQ(log.size(), 3u) << c.name;
        for (const auto& line : log) EXPECT_FALSE(line.starts_with(std::to_string(c.removed) + " ")) << c.name;
    }
}

// A listener added while an event is being delivered must wait for the next one. The two events
// therefore give a, then a and late: three entries, not four.
TEST(AdManagerRelay, AListenerAddedDuringAnEventHearsFromTheNextEventOn) {
    ByHand h;
    Lines log;
    RecordingListener a("a", log), late("late", log);
    a.duringOperation = "OnBannerLoaded";
    a.during = [&] {
        h.manager.AddBannerListener(late);
        a.during = nullptr;
    };
    h.manager.AddBannerListener(a);
    h.Start();
    h.sdk.BannerLoaded.Invoke(B);
    h.sdk.BannerLoaded.Invoke(B);
    EXPECT_EQ(log, (Lines{"a OnBannerLoaded(" + B + ")", "a OnBannerLoaded(" + B + ")",
                          "late OnBannerLoaded(" + B + ")"}));
}

TEST(AdManagerRelay, AListenerThatRemovesEveryoneDuringANestedEventLeavesTheListConsistent) {
    ByHand h;
    Lines log;
    RecordingListener a("a", log), b("b", log);
    // a answers "shown" by raising "clicked" (an event inside an event), and b removes
    // both when it hears the click.
    a.duringOperation = "OnInterstitialShown";
    a.during = [&] { h.sdk.InterstitialClicked.Invoke(I); };
    b.duringOperation = "OnInterstitialClicked";
    b.during = [&] {
        h.manager.RemoveInterstitialListener(a);
        h.manager.RemoveInterstitialListener(b);
    };
    h.manager.AddInterstitialListener(a);
    h.manager.AddInterstitialListener(b);
    h.Start();
    h.sdk.InterstitialShown.Invoke(I);
    // "b OnInterstitialShown" is missing on purpose. The click is delivered inside a's handling of
    // "shown", and b removes both listeners there, so when the outer event goes on, b is no longer
    // registered.
    EXPECT_EQ(log, (Lines{"a OnInterstitialShown(" + I + ")", "a OnInterstitialClicked(" + I + ")",
                          "b OnInterstitialClicked(" + I + ")"}));
    log.clear();
    // Adding b again shows that the removals made two levels deep were really carried out: b is
    // called once, not twice, and a not at all.
    h.manager.AddInterstitialListener(b);
    b.during = nullptr;
    h.sdk.InterstitialShown.Invoke(I);
    EXPECT_EQ(log, Lines{"b OnInterstitialShown(" + I + ")"});
}

// ---- disposal -------------------------------------------------------------------------

TEST(AdManagerDispose, AfterDisposeSdkEventsNoLongerReachTheListeners) {
    ByHand h;
    Lines log;
    RecordingListener l("L", log);
    h.manager.AddRewardedVideoListener(l);
    h.Start();
    h.manager.Dispose();
    // Dispose has to detach all 18 handlers. The listener itself is never removed, so an empty log
    // below comes from the lost connection to the SDK.
    EXPECT_EQ(h.sdk.HandlerCount(), 0u);
    h.sdk.RewardedVideoClosed.Invoke(R);
    h.sdk.RewardedAdResultCallback.Invoke(Platform::RewardedAdResult::Finished);
    EXPECT_TRUE(log.empty());
}

TEST(AdManagerDispose, DisposedBeforeStartUpTheLateStartWiresNothingAndCallsNobodyBack) {
    ByHand h;
    Lines log;
    RecordingListener l("L", log);
    h.manager.AddBannerListener(l);
    h.manager.InitTesmarAdSDK([&] { ++h.initialisedCalls; });
    // Comes between the request and the SDK's answer, so the waiting callback has to be dropped
    // along with the handlers.
    h.manager.Dispose();
    h.sdk.Initialized.Invoke("ok");
    h.sdk.BannerLoaded.Invoke(B);
    EXPECT_EQ(h.initialisedCalls, 0);
    EXPECT_EQ(h.sdk.HandlerCount(), 0u);
    // The wait for start-up is checked apart from the ad events, as it is attached earlier, by the
    // request to start.
    EXPECT_EQ(h.sdk.Initialized.Count(), 0u);
    EXPECT_TRUE(log.empty());
}

// ---- with the simulated network: each format's events in their real order -----------

TEST(AdManagerWithNetwork, BannerLoadsThenIsClickedExpandedAndCollapsed) {
    Simulated s;
    Lines log;
    RecordingListener l("L", log);
    s.manager.AddBannerListener(l);
    s.Start();
    s.manager.LoadBanner();
    // Shown before it has loaded: the request is kept, and the banner is visible once the load
    // finishes.
    s.manager.ShowBanner();
    s.Run(s.sdk.Settings().bannerLoadSeconds);
    EXPECT_TRUE(s.sdk.BannerVisible());
    s.sdk.ClickBanner();
    // Expanding follows the click, and the banner collapses by itself after this time. The
    // rewarded video loaded in Start is not logged, since this listener is registered for banners
    // only.
    s.Run(s.sdk.Settings().bannerExpandedSeconds);
    EXPECT_EQ(log, (Lines{"L OnBannerLoaded(" + B + ")", "L OnBannerClicked(" + B + ")",
                          "L OnBannerExpanded(" + B + ")", "L OnBannerCollapsed(" + B + ")"}));
}

TEST(AdManagerWithNetwork, InterstitialLoadsShowsIsClickedAndIsDismissed) {
    Simulated s;
    Lines log;
    RecordingListener l("L", log);
    s.manager.AddInterstitialListener(l);
    s.Start();
    s.manager.LoadInterstitial();
    s.Run(s.sdk.Settings().interstitialLoadSeconds);
    ASSERT_TRUE(s.manager.IsInterstitialReady());
    s.manager.ShowInterstitial();
    // Lets the "shown" event arrive before the click, without using up any of the ad's running
    // time.
    s.scheduler.Advance(0);
    s.sdk.ClickAd();
    s.Run(s.sdk.Settings().interstitialSeconds);
    EXPECT_EQ(log, (Lines{"L OnInterstitialLoaded(" + I + ")", "L OnInterstitialShown(" + I + ")",
                          "L OnInterstitialClicked(" + I + ")", "L OnInterstitialDismissed(" + I + ")"}));
    // A loaded interstitial serves one showing. After that another load has to be asked for.
    EXPECT_FALSE(s.manager.IsInterstitialReady());
}

TEST(AdManagerWithNetwork, ARewardedVideoWatchedToTheEndGrantsTheRewardBeforeItCloses) {
    Simulated s;
    Lines log;
    RecordingListener l("L", log);
    s.manager.AddRewardedVideoListener(l);
    s.Start();
    ASSERT_TRUE(s.manager.IsRewardedVideoReady());
    s.manager.ShowRewardedVideo();
    s.Run(s.sdk.Settings().rewardedSeconds);
    // The first entry comes from the load during Start. The reward arrives before the close, and
    // the overall result comes last, so a listener that acts on closing already knows about the
    // reward.
    EXPECT_EQ(log, (Lines{"L OnRewardedVideoLoaded(" + R + ")", "L OnRewardedVideoShown(" + R + ")",
                          "L OnRewardedVideoRewardReceived(" + R + ",Reward,1," + R + ")",
                          "L OnRewardedVideoClosed(" + R + ")", "L OnRewardedAdResultCallback(Finished)"}));
}

TEST(AdManagerWithNetwork, ARewardedVideoClosedEarlyGrantsNoReward) {
    Simulated s;
    Lines log;
    RecordingListener l("L", log);
    s.manager.AddRewardedVideoListener(l);
    s.Start();
    // Drops the "loaded" entry from start-up, so that the one expected at the end is the next
    // video's.
    log.clear();
    s.manager.ShowRewardedVideo();
    s.Run(1.0);
    s.sdk.CloseAd();
    // Waits as long as a full video would have taken. A reward still pending from the closed one
    // would turn up in the log.
    s.Run(s.sdk.Settings().rewardedSeconds);
    EXPECT_EQ(log, (Lines{"L OnRewardedVideoShown(" + R + ")", "L OnRewardedVideoClosed(" + R + ")",
                          "L OnRewardedAdResultCallback(Skipped)", "L OnRewardedVideoLoaded(" + R + ")"}))
        << "no reward, and the next video loads by itself";
}

TEST(AdManagerWithNetwork, LoadsThatDoNotFillReachTheListenersAsFailures) {
    // Built by hand because the simulated harness fixes its fill rates at 1.0, while here no load
    // may succeed.
    Platform::RealTimeScheduler scheduler;
    Platform::StandInAdSdkSettings settings;
    settings.bannerFillRate = settings.interstitialFillRate = settings.rewardedFillRate = 0.0;
    Platform::StandInAdSdk sdk(scheduler, settings);
    AdManager manager(sdk, TestSettings());
    Lines log;
    RecordingListener l("L", log);
    manager.AddBannerListener(l);
    manager.AddInterstitialListener(l);
    manager.AddRewardedVideoListener(l);
    manager.InitTesmarAdSDK({});
    scheduler.Advance(settings.initDelaySeconds);
    manager.LoadBanner();
    manager.LoadInterstitial();
    // The rewarded load begins by itself at start-up and the other two were requested at that same
    // moment, so waiting for the longest of the three covers them all.
    scheduler.Advance(std::max({settings.bannerLoadSeconds, settings.interstitialLoadSeconds, settings.rewardedLoadSeconds}));
    EXPECT_EQ(log, (Lines{"L OnBannerFailed(" + B + ",no fill)", "L OnInterstitialFailed(" + I + ",no fill)",
                          "L OnRewardedVideoFailed(" + R + ",no fill)"}));
    EXPECT_FALSE(manager.IsInterstitialReady());
    EXPECT_FALSE(manager.IsRewardedVideoReady());
}
