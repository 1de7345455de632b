/*
 * Runs the interstitial pacing rule as a table of cases against the real profile, remote
 * configuration and ad manager, with only the SDK and the clock faked. Each case seeds the last ad
 * time and the remote limits, asks the policy once, then checks three things that must agree: the
 * returned result, the calls that reached the SDK and the stamp on disk. The rows also fix the
 * order of the checks, which is level, then time, then readiness. Cases that show an ad go on to
 * ask a second time, to prove that the ad restarted the interval.
 */
#include "game/flow/policies/interstitial_policy.h"
#include "policy_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace Velmora::Game {
namespace {

using PolicyTests::Calls;
using PolicyTests::PolicyWorld;
using PolicyTests::RemoteValues;

constexpr int64_t Now = 1'700'000'000;

TEST(InterstitialPacing, ShowsOnlyFromTheFirstLevelAfterTheIntervalWhenLoaded) {
    // Rows that fail more than one check pin the precedence: level 1 with an ad 5 s ago and level
    // 1 with nothing loaded both give ErrorLevelIndex. Time passes only when strictly more than
    // the interval has gone by, so with 30 s a stamp of Now - 30 is refused and Now - 31 is
    // accepted.
    const struct {
        const char* name;
        int32_t levelIndex;       // the level just played
        int interval;             // remote
        int startLevel;           // remote
        // A stamp later than Now counts as not yet passed, so a clock set back gives ErrorAdTime.
        int64_t lastAdTime;       // stored in the profile
        bool ready;
        InterstitialShowResult expected;
    } cases[] = {
        {"level 1 never shows, whatever the time", 1, 30, 2, 0, true, InterstitialShowResult::ErrorLevelIndex},
        {"level 0 never shows", 0, 30, 2, 0, true, InterstitialShowResult::ErrorLevelIndex},
        {"the level is checked before the time", 1, 30, 2, Now - 5, true, InterstitialShowResult::ErrorLevelIndex},
        {"the level is checked before readiness", 1, 30, 2, 0, false, InterstitialShowResult::ErrorLevelIndex},
        {"the first showing level, 31 s after the last ad", 2, 30, 2, Now - 31, true, InterstitialShowResult::Ok},
        {"a later level, long after", 57, 30, 2, 0, true, InterstitialShowResult::Ok},
        {"exactly the interval ago is still too soon", 2, 30, 2, Now - 30, true, InterstitialShowResult::ErrorAdTime},
        {"10 s after the last ad", 3, 30, 2, Now - 10, true, InterstitialShowResult::ErrorAdTime},
        {"the time is checked before readiness", 3, 30, 2, Now - 10, false, InterstitialShowResult::ErrorAdTime},
        {"time passed but nothing loaded", 3, 30, 2, Now - 31, false, InterstitialShowResult::ErrorNotReady},
        {"clock moved back behind the last ad", 5, 30, 2, Now + 3600, true, InterstitialShowResult::ErrorAdTime},
        {"clock back, but the interval has run out again", 5, 30, 2, Now - 31, true, InterstitialShowResult::Ok},
        {"remote interval of 60 s: 45 s is too soon", 5, 60, 2, Now - 45, true, InterstitialShowResult::ErrorAdTime},
        {"remote interval of 60 s: 61 s is enough", 5, 60, 2, Now - 61, true, InterstitialShowResult::Ok},
        {"remote interval 0: a second after is enough", 5, 0, 2, Now - 1, true, InterstitialShowResult::Ok},
        {"remote interval 0: the same second is not", 5, 0, 2, Now, true, InterstitialShowResult::ErrorAdTime},
        {"remote first level 5: level 4 does not show", 4, 30, 5, 0, true, InterstitialShowResult::ErrorLevelIndex},
        {"remote first level 5: level 5 shows", 5, 30, 5, 0, true, InterstitialShowResult::Ok},
        {"a damaged stamp at the top of the range does not wrap", 5, 30, 2, std::numeric_limits<int64_t>::max(), true,
         InterstitialShowResult::ErrorAdTime},
        {"a damaged stamp at the bottom of the range has passed", 5, 30, 2, std::numeric_limits<int64_t>::min(), true,
         InterstitialShowResult::Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps one case's stamp and SDK calls out of the next.
        PolicyWorld world(nlohmann::json{{"LastAdTime", c.lastAdTime}}, RemoteValues(c.interval, c.startLevel));
        world.now = Now;
        world.adSdk.interstitialReady = c.ready;
        InterstitialPolicy policy(world.ads, world.preferences, world.remoteConfig, world.Clock());

        const InterstitialShowResult result = policy.ShouldShowInterstitial(c.levelIndex);

        EXPECT_EQ(ToString(result), ToString(c.expected));
        const bool shown = c.expected == InterstitialShowResult::Ok;
        // A refusal must never reach the SDK, so the call count is checked as well as the result.
        EXPECT_EQ(Calls(world.adSdk.calls, "ShowInterstitial"), shown ? 1 : 0);
        // Shown: the stamp is now, on disk at once; refused: the stamp is untouched.
        EXPECT_EQ(world.StoredProfile().at("LastAdTime").get<int64_t>(), shown ? Now : c.lastAdTime);
        if (shown) {
            // Continuing again exactly one interval later finds the interval this ad began
            // not yet over.
            world.now += c.interval;
            // With an interval of 30 the stamp is Now and the clock Now + 30, and 30 is not more
            // than 30. With an interval of 0 the clock has not moved, and the same second is
            // refused too.
            EXPECT_FALSE(policy.IsLastAdTimePassed());
            EXPECT_EQ(ToString(policy.ShouldShowInterstitial(c.levelIndex)), "ErrorAdTime");
            // Still 1: the refused second request added no SDK call.
            EXPECT_EQ(Calls(world.adSdk.calls, "ShowInterstitial"), 1);
        }
    }
}

}  // namespace
}  // namespace Velmora::Game
