#include "game/flow/policies/review_popup_policy.h"
#include "policy_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace Velmora::Game {
namespace {

using PolicyTests::PolicyWorld;

constexpr int64_t Now = 1'700'000'000;
constexpr int64_t Day = 86400;
constexpr int64_t Week = 604800;

// With the built-in values: the first prompt at the first load of level 2 or later, the
// second more than a day after it, the third more than a week after the second, and
// never a fourth.
TEST(ReviewPrompt, AsksFromLevelTwoOncePerIntervalAndNeverPastTheLast) {
    const struct {
        const char* name;
        int32_t levelIndex;     // the loaded level
        int32_t repetition;     // prompts already asked for (profile)
        int64_t lastPromptTime;  // profile
        bool expected;
    } cases[] = {
        {"level 1 never prompts", 1, 0, 0, false},
        {"level 0 never prompts", 0, 0, 0, false},
        {"first prompt at level 2 (its interval is 0)", 2, 0, 0, true},
        {"first prompt: interval 0 still needs a later second", 2, 0, Now, false},
        {"first prompt: one second later is enough", 2, 0, Now - 1, true},
        {"second prompt exactly a day after the first: too soon", 3, 1, Now - Day, false},
        {"second prompt a day and a second after", 3, 1, Now - Day - 1, true},
        {"third prompt exactly a week after the second: too soon", 9, 2, Now - Week, false},
        {"third prompt a week and a second after", 9, 2, Now - Week - 1, true},
        {"never a fourth, however long after", 40, 3, 0, false},
        {"a count past the end of the intervals", 40, 7, 0, false},
        {"a damaged negative count does not read before the intervals", 40, -1, 0, false},
        {"clock moved back behind the last prompt", 5, 1, Now + Day, false},
        {"a damaged stamp at the top of the range does not wrap", 5, 1, std::numeric_limits<int64_t>::max(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PolicyWorld world(nlohmann::json{{"ReviewPopupRepetition", c.repetition}, {"ReviewPopupTime", c.lastPromptTime}});
        world.now = Now;
        ReviewPopupPolicy policy(world.native, world.preferences, world.Clock());

        EXPECT_EQ(policy.ShouldShowReviewPopup(c.levelIndex), c.expected);

        EXPECT_EQ(world.storeReview.requests, c.expected ? 1 : 0);
        const auto stored = world.StoredProfile();
        EXPECT_EQ(stored.at("ReviewPopupRepetition").get<int32_t>(), c.repetition + (c.expected ? 1 : 0));
        EXPECT_EQ(stored.at("ReviewPopupTime").get<int64_t>(), c.expected ? Now : c.lastPromptTime);
        if (c.expected) {
            // The next load at the same moment finds the next interval just begun.
            EXPECT_FALSE(policy.ShouldShowReviewPopup(c.levelIndex));
            EXPECT_EQ(world.storeReview.requests, 1);
        }
    }
}

}  // namespace
}  // namespace Velmora::Game
