// The roulette and the marketing roulette in their real compositions: the draw (forced in
// a tutorial level, luck-tilted or even odds otherwise), the pocket the ball lands in,
// the sequence's timing, the payouts and the moods between the marketing wheels.
#include <set>

#include <gtest/gtest.h>

#include "chance_table_scene.h"
#include "game/challenges/roulette_challenge_entity.h"
#include "game/challenges/roulette_marketing_challenge_entity.h"
#include "game/challenges/roulette_pockets.h"
#include "game/runner/player_entity.h"
#include "platform/scene/mesh_renderer.h"

using namespace Velmora;
using namespace Velmora::Game;
using Velmora::Game::ChanceTableTests::ChanceTableScene;
using Platform::Vector3;

namespace {

constexpr const char* RoulettePath = "Challenges/RouletteChallenge";
constexpr const char* MarketingPath = "Challenges/RouletteMarketingChallenge";

// The pocket object whose box lies under `world`, searched on the wheel the ball belongs to.
Platform::Transform* PocketUnder(Platform::Transform& wheel, const Vector3& world) {
    // Only the given wheel's pockets are searched, so a ball lying over a neighbouring wheel isn't
    // matched by mistake.
    Platform::Transform& pockets = ChanceTableScene::Child(wheel, "Inside/Pockets");
    for (int i = 0; i < pockets.ChildCount(); ++i) {
        Platform::Transform& pocket = pockets.GetChild(i);
        const Vector3 local = pocket.InverseTransformPoint(world);
        // In the pocket's own space its box runs from -0.5 to 0.5 whatever its scale or the turn
        // of the wheel. Height is left out, so a ball resting above the pocket still counts.
        if (std::abs(local.x) <= 0.5f && std::abs(local.z) <= 0.5f) return &pocket;
    }
    return nullptr;
}

// The object must carry a MeshRenderer itself, as the result is used without a check.
Platform::Color ColourOf(Platform::Transform& t) { return t.GetGameObject().GetComponent<Platform::MeshRenderer>()->GetColor(); }

// The colour designers gave the lens of `index` (its pad on the road).
Platform::Color LensColour(BaseChallengeEntity& challenge, int index) {
    return ColourOf(ChanceTableScene::Child(challenge.GetTransform(), "Lens_" + std::to_string(index) + "Pad"));
}

}  // namespace

// The rows cover a clear favourite on either side, low and high luck, a tie and no bets at all.
// Both 2 against 2 and 0 against 0 go to colour 0. Running each row over 25 seeds shows that
// chance has no part in it.
TEST(RouletteDraw, ATutorialRouletteAlwaysLandsOnTheMostBetColourWhateverTheLuck) {
    const struct {
        int bet0, bet1, luck, most;
    } cases[] = {{1, 3, 1, 1}, {3, 1, 1, 0}, {1, 3, 80, 1}, {2, 2, 1, 0}, {0, 0, 30, 0}};
    for (const auto& c : cases)
        for (uint64_t seed = 1; seed <= 25; ++seed) {
            ChanceTableScene scene(seed);
            scene.profile.luck = c.luck;
            RouletteChallengeEntity& roulette = scene.Challenge<RouletteChallengeEntity>(RoulettePath);
            // A freshly placed roulette must have its tutorial active, or the draw below would be
            // random and could match by luck.
            ASSERT_TRUE(roulette.IsAllocateTutorialActive());
            ChanceTableScene::Bet(roulette, 0, c.bet0);
            ChanceTableScene::Bet(roulette, 1, c.bet1);
            roulette.StartChallenge(scene.host);
            EXPECT_EQ(roulette.DrawnColour(), c.most) << "bets " << c.bet0 << "/" << c.bet1 << " seed " << seed;
            // The pocket is drawn as well as the colour, and the two have to agree.
            EXPECT_EQ(RoulettePockets::ColourOf(roulette.DrawnPocket()), c.most);
        }
}

TEST(RouletteDraw, PastTheDesignedLevelsTheRouletteLeansOnLuckAndTheMarketingOneDoesNot) {
    // With luck 1000 the most-bet colour's weight grows to 0.5 + 0.5 × 20 / 2 = 5.5 against 0.5.
    int plainMost = 0, marketingMost = 0;
    std::set<int> pockets;
    constexpr int Runs = 300;
    for (uint64_t seed = 1; seed <= Runs; ++seed) {
        ChanceTableScene scene(seed);
        scene.profile.luck = 1000;
        RouletteChallengeEntity& roulette = scene.Challenge<RouletteChallengeEntity>(RoulettePath);
        RouletteMarketingChallengeEntity& marketing = scene.Challenge<RouletteMarketingChallengeEntity>(MarketingPath);
        // While the tutorial is active the most-bet colour is forced to win, which would hide the
        // odds measured here.
        roulette.DisableAllocateTutorials();
        marketing.DisableAllocateTutorials();
        // The casts give the list one common type, since the two roulettes are different classes.
        for (BaseChallengeEntity* c : {static_cast<BaseChallengeEntity*>(&roulette), static_cast<BaseChallengeEntity*>(&marketing)}) {
            // Colour 1 holds 4 tokens against 1 on both tables, so the same colour is the
            // favourite for either draw.
            ChanceTableScene::Bet(*c, 0, 1);
            ChanceTableScene::Bet(*c, 1, 4);
        }
        roulette.StartChallenge(scene.host);
        marketing.StartChallenge(scene.host);
        plainMost += roulette.DrawnColour() == 1 ? 1 : 0;
        marketingMost += marketing.DrawnColour() == 1 ? 1 : 0;
        pockets.insert(roulette.DrawnPocket());
    }
    // 5.5 of a total weight of 6 is 91.7 %, or about 275 of 300 runs; the floor is 255.
    EXPECT_GT(plainMost, Runs * 85 / 100) << "expected about 92 %";
    // Even odds give about 150 of 300 runs, and the limits accept 121 to 179.
    EXPECT_GT(marketingMost, Runs * 40 / 100) << "expected about 50 %";
    EXPECT_LT(marketingMost, Runs * 60 / 100) << "expected about 50 %";
    EXPECT_EQ(pockets, (std::set<int>{8, 9, 10, 11, 12, 13, 14, 15})) << "every pocket of 8..15 is chosen";
}

TEST(RoulettePayout, ABetOfTenPaysTwentyAndOnTheMarketingRouletteEighty) {
    const struct {
        const char* path;
        int prize, groups;
    } cases[] = {{RoulettePath, 20, 1}, {MarketingPath, 80, 3}};
    for (const auto& c : cases) {
        ChanceTableScene scene(7);
        BaseChallengeEntity& roulette = *scene.Place(c.path).GetComponent<BaseChallengeEntity>();
        // The tutorial is left on, so the only colour with a bet is sure to win. Its 10 tokens pay
        // 10 × 2 = 20 on one wheel, and the same on each of four wheels makes 80.
        ChanceTableScene::Bet(roulette, 0, 10);
        roulette.StartChallenge(scene.host);
        // Half a second past the later payout, at 13.5 s, so one run length serves both tables.
        scene.RunFor(14.0);
        const ChallengeRecord r = roulette.Record();
        EXPECT_EQ(r.winnerIndex, 0) << c.path;
        EXPECT_EQ(r.prizeTokens, c.prize) << c.path;
        EXPECT_EQ(ChanceTableScene::PrizeGroups(roulette), c.groups) << c.path;
    }
}

TEST(RouletteSequence, TheRoulettePaysAtFourPointSevenFiveSecondsAndTheMarketingOneAtThirteenPointFive) {
    const struct {
        const char* path;
        double seconds;
    } cases[] = {{RoulettePath, 4.75}, {MarketingPath, 13.5}};
    for (const auto& c : cases) {
        ChanceTableScene scene(8);
        BaseChallengeEntity& roulette = *scene.Place(c.path).GetComponent<BaseChallengeEntity>();
        // The forced tutorial win matters here too: without a winning bet no prize would appear
        // and there would be no moment to measure.
        ChanceTableScene::Bet(roulette, 1, 5);
        roulette.StartChallenge(scene.host);
        const double paidAfter = scene.RunUntil([&] { return ChanceTableScene::PrizeGroups(roulette) > 0; }, 20.0);
        // A change is only seen at the end of a frame, so the measured time may be off by up to
        // one; the tiny extra absorbs rounding.
        EXPECT_NEAR(paidAfter, c.seconds, ChanceTableScene::Frame + 1e-9) << c.path;
    }
}

TEST(RouletteBall, ForEachPocketTheBallEndsOverAPocketOfTheWinningLensColour) {
    std::set<int> seen;
    // Tries seeds until all eight pockets have come up, with 80 as the limit so that a pocket that
    // is never drawn fails the test instead of looping on.
    for (uint64_t seed = 1; seed <= 80 && seen.size() < 8; ++seed) {
        ChanceTableScene scene(seed);
        RouletteChallengeEntity& roulette = scene.Challenge<RouletteChallengeEntity>(RoulettePath);
        roulette.DisableAllocateTutorials();
        roulette.StartChallenge(scene.host);
        const int n = roulette.DrawnPocket();
        // A pocket already seen is skipped before the long run, so each one is played out just
        // once.
        if (!seen.insert(n).second) continue;
        scene.RunFor(RouletteChallengeEntity::SequenceSeconds + 0.25);
        Platform::Transform& wheel = *roulette.RouletteTransform();
        EXPECT_NEAR(wheel.LocalPosition().y, RouletteChallengeEntity::SinkHeight, 1e-4f) << "the table has sunk";
        // The ball's world position is used, since the wheel it rests on has sunk by now.
        Platform::Transform* pocket = PocketUnder(wheel, roulette.BallTransform()->Position());
        ASSERT_NE(pocket, nullptr) << "pocket " << n << ": the ball ended over no pocket";
        EXPECT_EQ(pocket->GetGameObject().Name(), "Pocket_" + std::to_string(n));
        EXPECT_EQ(ColourOf(*pocket), LensColour(roulette, n % 2)) << "pocket " << n;
        // Even pockets belong to lens 0 and odd ones to lens 1, so pocket 9 must match lens 1.
        // Checking the other lens too proves that the two colours differ, without which the match
        // would say nothing.
        EXPECT_NE(ColourOf(*pocket), LensColour(roulette, (n + 1) % 2)) << "pocket " << n;
        EXPECT_EQ(roulette.Record().winnerIndex, n % 2);
    }
    EXPECT_EQ(seen.size(), 8u) << "not every pocket of 8..15 came up";
}

TEST(RouletteMarketingRounds, FourWheelsLandOnTheColourWithAMoodAfterEachOfTheFirstThree) {
    ChanceTableScene scene(12);
    scene.profile.luck = 1000;  // the lucky draw would almost always come up, were it made
    PlayerEntity& runner = scene.Runner();
    // Starts the runner at full speed along z, so the z values read below are direct fractions of
    // that speed.
    runner.SetMovementDirection(Platform::Math::Forward);
    RouletteMarketingChallengeEntity& marketing = scene.Challenge<RouletteMarketingChallengeEntity>(MarketingPath);
    ChanceTableScene::Bet(marketing, 0, 3);
    ChanceTableScene::Bet(marketing, 1, 1);
    marketing.StartChallenge(scene.host);
    EXPECT_EQ(marketing.DrawnColour(), 0) << "the tutorial lets the most-bet colour win";
    scene.RunFor(0.125);
    EXPECT_NEAR(runner.MovementDirection().z, 0.4f, 1e-4f) << "slowed within 0.05 s";

    // After wheel 0 (0.25 + 3.25 s) the first mood shows ahead of the runner and the runner walks on a little faster.
    scene.RunFor(3.5 - 0.125 - 0.0625);
    // At 3.4375 s the first wheel's 3.5 s are not yet over; the next step to 3.5625 s takes the
    // runner just past them.
    EXPECT_TRUE(marketing.RoundMoods().empty());
    scene.RunFor(0.125);
    ASSERT_EQ(marketing.RoundMoods().size(), 1u);
    // The tolerance covers the walk since the mood was placed: 0.0625 s at 5 units a second is
    // about 0.3.
    EXPECT_NEAR(marketing.EmojiHolderTransform()->Position().z, runner.GetTransform().Position().z + 3.0f, 0.5f)
        << "placed 3 ahead of the runner, which walks on at about 5 units a second";
    scene.RunFor(0.5);
    // 0.48 is the slowed 0.4 raised by a fifth.
    EXPECT_NEAR(runner.MovementDirection().z, 0.48f, 1e-4f);

    // Some 4.06 s have run so far, so this stops at 13.375 s, shortly before the payout, and the
    // next step ends on 13.5 s.
    scene.RunFor(13.5 - 4.125 - 0.0625);
    EXPECT_EQ(ChanceTableScene::PrizeGroups(marketing), 0);
    scene.RunFor(0.125);
    EXPECT_GT(ChanceTableScene::PrizeGroups(marketing), 0);
    // One wheel pays 3 × 2 against a pot of 4 × 2: happy, and never lucky between wheels.
    EXPECT_EQ(marketing.RoundMoods(),
              (std::vector<ChallengeResultType>{ChallengeResultType::Happy, ChallengeResultType::Happy,
                                                ChallengeResultType::Happy}));
    // Four wheels each pay the 3 tokens bet on colour 0 twice over: 4 × 3 × 2 = 24.
    EXPECT_EQ(marketing.Record().prizeTokens, 24);
    EXPECT_EQ(marketing.Record().winnerIndex, 0);
    for (int k = 0; k < RouletteMarketingChallengeEntity::WheelCount; ++k) {
        Platform::Transform& wheel = *marketing.RouletteTransform(k);
        Platform::Transform* pocket = PocketUnder(wheel, marketing.BallTransform(k)->Position());
        ASSERT_NE(pocket, nullptr) << "wheel " << k;
        // The pocket depends on the wheel as well as the colour, so each wheel is checked against
        // its own expected pocket.
        EXPECT_EQ(pocket->GetGameObject().Name(), "Pocket_" + std::to_string(RoulettePockets::MarketingPocketOf(0, k)));
        EXPECT_EQ(ColourOf(*pocket), LensColour(marketing, 0)) << "wheel " << k;
    }
    // The runner waits half a second, then takes a second to reach full speed again.
    scene.RunFor(0.375);
    // Only 0.375 s after the payout the half-second wait is still on, so the speed has not
    // changed.
    EXPECT_NEAR(runner.MovementDirection().z, 0.48f, 1e-4f);
    // Ends 1.625 s after the payout, past the wait of 0.5 s and the full second of speeding up.
    scene.RunFor(1.25);
    EXPECT_NEAR(runner.MovementDirection().z, 1.0f, 1e-4f);
}
