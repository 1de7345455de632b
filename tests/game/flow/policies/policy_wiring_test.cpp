/*
 * Checks how the pacing policies get their collaborators, not the pacing rules themselves. The
 * first test binds one world's services in a container under their interfaces, builds the four
 * policies from it and looks for each policy's effect in that same world: SDK calls, review
 * requests, the popup path and the saved stamp. The second test leaves a collaborator out and
 * expects construction to throw with a message that names it.
 */
#include "game/flow/policies/challenge_offer_policy.h"
#include "game/flow/policies/interstitial_policy.h"
#include "game/flow/policies/review_popup_policy.h"
#include "game/flow/policies/rewarded_video_policy.h"
#include "platform/di/container.h"
#include "policy_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace Velmora::Game {
namespace {

using PolicyTests::Calls;
using PolicyTests::PolicyWorld;

// The level controller builds its policies from the container: each must reach the
// application's services through the interfaces they are bound under.
TEST(PolicyWiring, PoliciesBuiltFromTheContainerUseTheBoundServices) {
    // Each value here opens a gate: a last ad time of 0 is long past the 30 s interval, and the
    // ratio of 1.0 equals the remote ProgressionPercentage, with challenge offers switched on.
    PolicyWorld world(nlohmann::json{{"LastAdTime", 0}, {"ChallengeOfferProgressionRatio", 1.0}},
                      PolicyTests::RemoteValues(30, 2, true));
    world.adSdk.interstitialReady = true;
    world.adSdk.rewardedAvailable = true;
    Platform::Container c;
    // The bindings point at members of the world, which is declared before the container and so
    // outlives it.
    c.Bind<IAdManager>().FromInstance(&world.ads);
    c.Bind<IHyperCasualPreferencesManager>().FromInstance(&world.preferences);
    c.Bind<IGameRemoteConfigManager>().FromInstance(&world.remoteConfig);
    c.Bind<INativeManager>().FromInstance(&world.native);
    ChallengeOfferPolicy::ChallengeOfferPathsById paths{{2, "ChallengeOffers/Offer2"}};
    std::string shownPath;

    InterstitialPolicy interstitials(c, world.Clock());
    RewardedVideoPolicy videos(c, world.Clock());
    ReviewPopupPolicy reviews(c, world.Clock());
    ChallengeOfferPolicy offers(c, paths, [&](int32_t, const std::string& path) { shownPath = path; });

    EXPECT_EQ(ToString(interstitials.ShouldShowInterstitial(2)), "Ok");
    // Moves the clock so the two ads leave different stamps: the interstitial writes 1700000000
    // and the video 1700000031.
    world.now += 31;
    EXPECT_EQ(ToString(videos.ShouldShowRewardedVideo()), "Ok");
    EXPECT_TRUE(reviews.ShouldShowReviewPopup(2));
    EXPECT_TRUE(offers.ShouldShowChallengeOfferPopup());

    EXPECT_EQ(Calls(world.adSdk.calls, "ShowInterstitial"), 1);
    EXPECT_EQ(Calls(world.adSdk.calls, "ShowRewardedVideo"), 1);
    EXPECT_EQ(world.storeReview.requests, 1);
    EXPECT_EQ(shownPath, "ChallengeOffers/Offer2");
    // Matches only if the video policy wrote to the same profile after the interstitial; the
    // earlier stamp would be 31 s short.
    EXPECT_EQ(world.StoredProfile().at("LastAdTime").get<int64_t>(), world.now);
}

TEST(PolicyWiring, MissingPiecesAreNamed) {
    PolicyWorld world;
    ChallengeOfferPolicy::ChallengeOfferPathsById paths;
    try {
        // The empty braces stand where the show callback goes, so the policy must refuse at
        // construction rather than when an offer is due.
        ChallengeOfferPolicy offers(world.remoteConfig, world.preferences, paths, {});
        FAIL() << "an offer policy without a way to show its popup was built";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("ChallengeOfferPopupView"), std::string::npos) << e.what();
    }
    // Preferences and remote configuration are bound, so the ad manager is the one service the
    // error can name.
    Platform::Container c;
    c.Bind<IHyperCasualPreferencesManager>().FromInstance(&world.preferences);
    c.Bind<IGameRemoteConfigManager>().FromInstance(&world.remoteConfig);
    try {
        InterstitialPolicy interstitials(c);
        FAIL() << "an interstitial policy was built without an ad manager";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("IAdManager"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace Velmora::Game
