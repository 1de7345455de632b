/*
 * Checks that rewarded videos and interstitials share one last ad time. Each case requests a
 * video, checks the result, the SDK call and the saved stamp, then moves the clock and asks the
 * interstitial policy for an ad. Both policies work on the same ad manager, profile and clock, so
 * the second answer shows whether the video restarted the interval.
 */
#include "game/flow/policies/interstitial_policy.h"
#include "game/flow/policies/rewarded_video_policy.h"
#include "policy_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace Velmora::Game {
namespace {

using PolicyTests::Calls;
using PolicyTests::PolicyWorld;

constexpr int64_t Now = 1'700'000'000;
// 600 s is over the default 30 s interval, so an untouched stamp lets the interstitial through,
// and it differs from Now, so a rewritten stamp can be told apart.
constexpr int64_t LastAd = Now - 600;  // well past the interval before the video

// A video watched on the report starts the interstitial interval again, so the continue
// that follows is refused by time; a video that was not there changes nothing.
TEST(RewardedVideoPacing, ShowsWhenLoadedAndStampsTheSharedAdTime) {
    const struct {
        const char* name;
        bool videoReady;
        bool adSdkStarted;
        // After a shown video, 30 s is still refused and 31 s passes. Without a video the old
        // stamp counts, so even 0 s passes the time check.
        int64_t continueAfter;  // seconds from the video request to the continue
        RewardedVideoResult expected;
        InterstitialShowResult thenInterstitial;
    } cases[] = {
        {"video, then continue 10 s later", true, true, 10, RewardedVideoResult::Ok, InterstitialShowResult::ErrorAdTime},
        {"video, then continue exactly the interval later", true, true, 30, RewardedVideoResult::Ok,
         InterstitialShowResult::ErrorAdTime},
        {"video, then continue 31 s later", true, true, 31, RewardedVideoResult::Ok, InterstitialShowResult::Ok},
        {"no video loaded: the continue is not held back", false, true, 0, RewardedVideoResult::ErrorNotReady,
         InterstitialShowResult::Ok},
        {"the ad SDK has not started", true, false, 0, RewardedVideoResult::ErrorNotReady,
         InterstitialShowResult::ErrorNotReady},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PolicyWorld world(nlohmann::json{{"LastAdTime", LastAd}}, PolicyTests::RemoteValues(), c.adSdkStarted);
        world.now = Now;
        world.adSdk.rewardedAvailable = c.videoReady;
        // Ready in every case, so ErrorNotReady for the interstitial can come only from the SDK
        // that was not started.
        world.adSdk.interstitialReady = true;
        RewardedVideoPolicy videos(world.ads, world.preferences, world.Clock());
        InterstitialPolicy interstitials(world.ads, world.preferences, world.remoteConfig, world.Clock());

        const RewardedVideoResult result = videos.ShouldShowRewardedVideo();

        EXPECT_EQ(ToString(result), ToString(c.expected));
        const bool shown = c.expected == RewardedVideoResult::Ok;
        EXPECT_EQ(Calls(world.adSdk.calls, "ShowRewardedVideo"), shown ? 1 : 0);
        EXPECT_EQ(world.StoredProfile().at("LastAdTime").get<int64_t>(), shown ? Now : LastAd);

        // Both policies read the time through the world's clock, so this moves it for the
        // interstitial policy already built.
        world.now += c.continueAfter;
        // Level 3 is above the default first level of 2, which leaves time and readiness to
        // decide.
        EXPECT_EQ(ToString(interstitials.ShouldShowInterstitial(3)), ToString(c.thenInterstitial));
    }
}

}  // namespace
}  // namespace Velmora::Game
