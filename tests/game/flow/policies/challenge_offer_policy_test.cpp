/*
 * Checks which challenge offer comes next and when its popup is shown, over a table of profiles
 * and remote settings. Each case builds its own world, asks the policy for the next locked offer
 * and then whether to show the popup, with a callback that records what would be opened. The
 * search looks at the remote order, the known records and the offers already unlocked or skipped;
 * showing also needs offers switched on and enough progress.
 */
#include "game/flow/policies/challenge_offer_policy.h"
#include "policy_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Velmora::Game {
namespace {

using PolicyTests::PolicyWorld;
using PolicyTests::RemoteValues;

// The designers' table of offer records, by offer id.
ChallengeOfferPolicy::ChallengeOfferPathsById Paths(const std::vector<int>& ids) {
    ChallengeOfferPolicy::ChallengeOfferPathsById paths;
    for (const int id : ids) paths.Add(id, "ChallengeOffers/Offer" + std::to_string(id));
    return paths;
}

TEST(ChallengeOfferChoice, OffersTheFirstKnownLockedOfferOnceTheProgressIsFull) {
    const std::vector<int> all{1, 2, 3, 4, 5};
    const struct {
        const char* name;
        bool offersOn;            // remote
        std::vector<int> order;   // remote
        std::vector<int> known;   // ids with a record path
        std::vector<int> unlocked, skipped;
        float ratio;
        // Here -1 stands for no offer left, in which case the call must also return false.
        int32_t nextId;           // what FindNextLockedChallengeOffer gives
        bool shown;
    } cases[] = {
        {"a fresh profile gets the first offer", true, all, all, {}, {}, 1.0f, 1, true},
        {"1 unlocked and 2 skipped: 3", true, all, all, {1}, {2}, 1.0f, 3, true},
        {"... and 3 missing from the table: 4", true, all, {1, 2, 4, 5}, {1}, {2}, 1.0f, 4, true},
        {"the remote order decides, not the ids", true, {5, 3, 1}, all, {5}, {}, 1.0f, 3, true},
        {"every offer unlocked or skipped", true, all, all, {1, 3, 5}, {2, 4}, 1.0f, -1, false},
        {"no offer in the order has a record", true, {6, 7}, all, {}, {}, 1.0f, -1, false},
        {"an empty order", true, {}, all, {}, {}, 1.0f, -1, false},
        {"offers switched off: still found, never shown", false, all, all, {}, {}, 1.0f, 1, false},
        {"progress 0.9899 is short", true, all, all, {}, {}, 0.9899f, 1, false},
        {"progress 0.99 is enough", true, all, all, {}, {}, 0.99f, 1, true},
        {"no progress yet", true, all, all, {}, {}, 0.0f, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PolicyWorld world(nlohmann::json{{"UnlockedChallengeOffers", c.unlocked},
                           {"SkippedChallengeOffers", c.skipped},
                           {"ChallengeOfferProgressionRatio", c.ratio}},
                          RemoteValues(30, 2, c.offersOn, c.order));
        const auto paths = Paths(c.known);
        std::vector<std::pair<int32_t, std::string>> popups;
        ChallengeOfferPolicy policy(world.remoteConfig, world.preferences, paths,
                                    [&](int32_t id, const std::string& path) { popups.emplace_back(id, path); });

        // A start value that no case expects, so the check proves that the call writes the id even
        // when it finds nothing.
        int32_t id = 12345;
        EXPECT_EQ(policy.FindNextLockedChallengeOffer(id), c.nextId != -1);
        EXPECT_EQ(id, c.nextId);

        EXPECT_EQ(policy.ShouldShowChallengeOfferPopup(), c.shown);

        if (c.shown) {
            ASSERT_EQ(popups.size(), 1u);
            EXPECT_EQ(popups[0].first, c.nextId);
            EXPECT_EQ(popups[0].second, "ChallengeOffers/Offer" + std::to_string(c.nextId));
            // The progress starts again, on disk at once, so the next report has no offer.
            EXPECT_EQ(world.StoredProfile().at("ChallengeOfferProgressionRatio").get<float>(), 0.0f);
            // Asking again right away must be refused, as the progress is back at 0, and the
            // callback must not run a second time.
            EXPECT_FALSE(policy.ShouldShowChallengeOfferPopup());
            EXPECT_EQ(popups.size(), 1u);
        } else {
            EXPECT_TRUE(popups.empty());
            // A refusal costs nothing: a ratio of 0.9899 stays as it is and can still grow to the
            // 0.99 that is enough.
            EXPECT_EQ(world.preferences.ChallengeOfferProgressionRatio(), c.ratio);
        }
    }
}

}  // namespace
}  // namespace Velmora::Game
