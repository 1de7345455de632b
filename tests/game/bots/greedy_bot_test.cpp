// The greedy bot's bets: each challenge it meets gets one outcome drawn from the seed and
// the challenge's turn, kept for as long as that challenge lives.
#include "game/bots/greedy_bot.h"

#include "tests/game/challenges/challenge_scene.h"

#include <gtest/gtest.h>

namespace Velmora::Game {
namespace {

using ChallengeTests::ChallengeScene;

TEST(GreedyBotBets, AChallengeBuiltWhereADestroyedOneStoodGetsAChoiceOfItsOwn) {
    // The next level's challenges are often built at the addresses of the last level's;
    // each must be a new turn, as it is for a bot that meets two challenges side by side.
    ChallengeScene s;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        GreedyBot sideBySide(seed);
        auto& a = s.Challenge();
        auto& b = s.Challenge();
        const int32_t first = sideBySide.ChosenLensIndex(a);
        const int32_t second = sideBySide.ChosenLensIndex(b);
        EXPECT_EQ(sideBySide.ChosenLensIndex(a), first) << "a choice holds while its challenge lives";
        Platform::Object::DestroyImmediate(&a.GetGameObject());
        Platform::Object::DestroyImmediate(&b.GetGameObject());

        GreedyBot oneAfterAnother(seed);
        auto& gone = s.Challenge();
        EXPECT_EQ(oneAfterAnother.ChosenLensIndex(gone), first);
        Platform::Object::DestroyImmediate(&gone.GetGameObject());
        auto& next = s.Challenge();
        EXPECT_EQ(oneAfterAnother.ChosenLensIndex(next), second);
        Platform::Object::DestroyImmediate(&next.GetGameObject());
    }
}

}  // namespace
}  // namespace Velmora::Game
