// The betting machinery every challenge shares: lenses and bets, the most-bet outcome,
// the luck tilt, the mood of a result, the prize groups, the emoji and the hint.
#include "tests/game/challenges/challenge_scene.h"

#include "game/runner/feedback_effects_entity.h"
#include "game/runner/token_entity.h"
#include "game/runner/token_group_entity.h"
#include "platform/physics/collider.h"
#include "utils/random_helper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace Velmora::Game::ChallengeTests {
namespace {

using Mood = ChallengeResultType;

// Keeps the order in which the challenge stores its outcomes, which is the order of discovery and
// need not be ascending.
std::vector<int32_t> Keys(const BaseChallengeEntity& c) {
    std::vector<int32_t> keys;
    for (const auto& [index, lenses] : c.LensEntitiesByLensIndex()) keys.push_back(index);
    return keys;
}

// Bets placed the way the level controller places them.
void Bet(BaseChallengeEntity& c, int32_t lensIndex, int tokens) {
    // All tokens go through the first lens with this index, which is enough because a bet belongs
    // to the index and not to the lens. An unknown index throws, so that a mistyped case cannot
    // pass as a challenge without bets.
    for (LensEntity* lens : ChallengeScene::Lenses(c))
        if (lens->Index() == lensIndex) {
            for (int i = 0; i < tokens; ++i) c.IncreaseBet(*lens, nullptr);
            return;
        }
    throw std::logic_error("no lens of index " + std::to_string(lensIndex));
}

std::vector<TokenGroupEntity*> PrizeGroups(ChallengeScene& s, BaseChallengeEntity& c) {
    std::vector<TokenGroupEntity*> groups;
    s.Find(c, "PrizeHolder").GetComponentsInChildren(groups, true);
    return groups;
}

// ---------------------------------------------------------------------------------------

TEST(ChallengeLenses, OneKeyPerIndexInDiscoveryOrderAndEveryLensOfAnIndexShowsItsBet) {
    ChallengeScene s;
    s.profile.income = 10;
    auto& c = s.Challenge("Challenges/Betting");  // lenses 0, 1, 1
    EXPECT_EQ(Keys(c), (std::vector<int32_t>{0, 1}));
    ASSERT_EQ(c.LensEntitiesByLensIndex()[1].second.size(), 2u);

    const auto lenses = ChallengeScene::Lenses(c);
    for (LensEntity* lens : lenses) EXPECT_EQ(lens->BetTMP()->Text(), "") << "a bet of 0 shows nothing";

    // Three tokens, through either lens of outcome 1.
    c.IncreaseBet(*lenses[1], nullptr);
    c.IncreaseBet(*lenses[2], nullptr);
    c.IncreaseBet(*lenses[2], nullptr);
    // One token came through the first lens of outcome 1 and two through the second; the amount is
    // kept per outcome, so both labels show the sum.
    EXPECT_EQ(c.AmountOf(1), 3);
    EXPECT_EQ(c.AmountOf(0), 0);
    EXPECT_EQ(lenses[1]->BetTMP()->Text(), "$30") << "3 tokens at income 10";
    EXPECT_EQ(lenses[2]->BetTMP()->Text(), "$30");
    EXPECT_EQ(lenses[0]->BetTMP()->Text(), "");
}

TEST(ChallengeLenses, ALensOfAnotherChallengeChangesNoBet) {
    ChallengeScene s;
    auto& c = s.Challenge("Challenges/Betting");
    // This prefab has an outcome 2, which c lacks, so its lens is a stranger to c by index as well
    // as by owner.
    auto& other = s.Challenge("Challenges/Betting201");
    LensEntity* stranger = nullptr;
    for (LensEntity* lens : ChallengeScene::Lenses(other))
        if (lens->Index() == 2) stranger = lens;
    ASSERT_NE(stranger, nullptr);
    c.IncreaseBet(*stranger, nullptr);  // index 2 is not one of c's outcomes
    EXPECT_EQ(c.AmountOf(0) + c.AmountOf(1), 0);
}

TEST(ChallengeLenses, AChipEnteringALensIsTakenOutOfPlayAndBecomesABetSignal) {
    ChallengeScene s;
    auto& c = s.Challenge("Challenges/Betting");
    LensEntity* lens = ChallengeScene::Lenses(c)[0];
    Platform::GameObject& chip = s.prefabs.Instantiate("Runner/Chip", s.ActiveScene());
    TokenEntity& token = *chip.GetComponent<TokenEntity>();
    token.SetAsInPlayer();  // a chain token: layer "Token"
    // Half a unit above the lens puts the chip where the two colliders can meet once physics runs.
    chip.GetTransform().SetPosition(lens->GetTransform().Position() + Platform::Vector3{0, 0.5f, 0});
    s.RunFor(0.1);
    // Exactly one signal although the chip stays there for 0.1 s: taking it out of play keeps it
    // from betting twice.
    ASSERT_EQ(s.tokenBets.size(), 1u);
    EXPECT_EQ(s.tokenBets[0].ChallengeEntity, &c);
    EXPECT_EQ(s.tokenBets[0].LensEntity, lens);
    EXPECT_EQ(s.tokenBets[0].TokenEntity, &token);
    EXPECT_EQ(token.CurrentState(), TokenEntity::State::Destroyed);
    EXPECT_TRUE(s.playerArrivals.empty());
}

TEST(ChallengeLenses, TheRunnerReachingALensSwitchesThatLensOffAndClosesTheBetting) {
    ChallengeScene s;
    auto& c = s.Challenge("Challenges/Betting");
    LensEntity* lens = ChallengeScene::Lenses(c)[1];
    Platform::GameObject& helper = Platform::GameObject::Create(s.ActiveScene(), "TriggerHelper");
    // A bare box on layer 16 is enough to be taken for the runner; no player entity has to be
    // built.
    helper.SetLayer(16);
    helper.AddComponent<Platform::BoxCollider>(Platform::Vector3{1, 1, 1});
    helper.GetTransform().SetPosition(lens->GetTransform().Position() + Platform::Vector3{0, 0.5f, 0});
    s.RunFor(0.1);
    ASSERT_EQ(s.playerArrivals.size(), 1u);
    EXPECT_EQ(s.playerArrivals[0].ChallengeEntity, &c);
    EXPECT_EQ(s.playerArrivals[0].LensEntity, lens);
    EXPECT_FALSE(lens->TriggerCollider()->Enabled());
    EXPECT_TRUE(ChallengeScene::Lenses(c)[0]->TriggerCollider()->Enabled()) << "the controller switches the rest";
    EXPECT_TRUE(c.Record().started);

    // Both calls go over every lens of the challenge, including the one that the runner already
    // switched off, which Enable therefore switches on again.
    c.DisableLensEntitiesTriggerColliders();
    for (LensEntity* l : ChallengeScene::Lenses(c)) EXPECT_FALSE(l->TriggerCollider()->Enabled());
    c.EnableLensEntitiesTriggerColliders();
    for (LensEntity* l : ChallengeScene::Lenses(c)) EXPECT_TRUE(l->TriggerCollider()->Enabled());
}

// ---------------------------------------------------------------------------------------

TEST(ChallengeMostBet, TheLargestBetWinsAndEqualBetsGoToTheFirstDiscoveredOutcome) {
    // `bets` maps an outcome's index to its tokens; `most` is the index expected to win.
    const struct {
        const char* challenge;
        std::map<int32_t, int> bets;
        int32_t most;
    } cases[] = {
        {"Challenges/Betting", {}, 0},
        {"Challenges/Betting", {{0, 2}, {1, 2}}, 0},
        {"Challenges/Betting", {{0, 2}, {1, 3}}, 1},
        {"Challenges/Betting201", {}, 2},                        // discovered first, not lowest
        {"Challenges/Betting201", {{0, 4}, {1, 4}, {2, 3}}, 0},  // 0 was met before 1
        {"Challenges/Betting201", {{1, 1}}, 1},
    };
    // A new scene for each case, so no bet carries over. In the 4, 4, 3 case the outcomes are met
    // as 2, 0, 1: outcome 0 beats the 3 tokens of outcome 2, and outcome 1 only equals 4, so 0
    // stands.
    for (const auto& k : cases) {
        ChallengeScene s;
        auto& c = s.Challenge(k.challenge);
        for (const auto& [index, tokens] : k.bets) Bet(c, index, tokens);
        EXPECT_EQ(c.GetMostBetEntityIndex(), k.most) << k.challenge << " with " << k.bets.size() << " bets";
    }
}

TEST(ChallengeMostBet, AChallengeWithoutLensesHasNoneAndSaysSo) {
    ChallengeScene s;
    auto& c = s.Challenge("Challenges/NoLens");
    EXPECT_FALSE(c.HasLenses());
    EXPECT_THROW(c.GetMostBetEntityIndex(), std::logic_error);
    // Settling it anyway stays safe: no lucky draw, no bets, a Sad nothing.
    EXPECT_EQ(c.GetChallengeResultType(0, 0), Mood::Sad);
}

// ---------------------------------------------------------------------------------------

TEST(ChallengeLuck, OnlyTheMostBetOutcomeIsRaisedByLuckOverMultiplier) {
    // The expected values follow weight * (1 + 0.02 * luck / multiplier) for the most-bet outcome.
    // For 0.5 with multiplier 2, luck 1 gives 0.5 * 1.01 = 0.505 and luck 50 gives 0.5 * 1.5 =
    // 0.75. The other weights are not lowered to make up for it, so the sum may pass 1.
    const struct {
        std::vector<float> weights;
        int32_t multiplier, most, luck;
        std::vector<float> expected;
    } cases[] = {
        {{0.5f, 0.5f}, 2, 0, 1, {0.505f, 0.5f}},
        {{0.5f, 0.5f}, 2, 1, 50, {0.5f, 0.75f}},
        {{0.33f, 0.33f, 0.33f}, 3, 2, 10, {0.33f, 0.33f, 0.33f * (1 + 0.2f / 3)}},
        {{0.33f, 0.33f, 0.33f}, 3, 7, 10, {0.33f, 0.33f, 0.33f}},  // not an outcome: nothing tilts
    };
    for (const auto& k : cases) {
        ChallengeScene s;
        auto& c = s.Challenge("Challenges/Betting");
        c.multiplier = k.multiplier;
        c.table = {};
        // The position in `weights` becomes the outcome's key, which the loop over the tilted
        // table relies on when it compares keys with `i`.
        for (size_t i = 0; i < k.weights.size(); ++i) c.table.Add(static_cast<int32_t>(i), k.weights[i]);
        const auto tilted = c.GetProbabilitiesWithLuck(k.most, k.luck);
        ASSERT_EQ(tilted.Count(), static_cast<int>(k.expected.size()));
        int i = 0;
        for (const auto& pair : tilted) {
            EXPECT_EQ(pair.Key(), i);
            EXPECT_NEAR(pair.Value(), k.expected[static_cast<size_t>(i)], 1e-6f) << "most " << k.most << " luck " << k.luck;
            ++i;
        }
        EXPECT_EQ(c.GetProbabilities().GetValue(0), k.weights[0]) << "the type's own table is untouched";
    }
}

// Seeded draws; with 200,000 of them one standard error is about 0.1 point, so half a
// point of tolerance tells 33.5 % from 34.8 %.
TEST(ChallengeLuck, ThreeEvenOutcomesGiveTheMostBetOne33Point5PercentAtLuck1And34Point8AtLuck10) {
    // The shares are the raised weight over the new sum. At luck 10 that is 0.33 * (1 + 0.2 / 3) =
    // 0.352 out of 1.012, or 0.348; at luck 1 it is 0.3322 out of 0.9922, or 0.335.
    const struct {
        int32_t luck;
        double share;
    } cases[] = {{1, 0.335}, {10, 0.348}};
    for (const auto& k : cases) {
        ChallengeScene s;
        auto& c = s.Challenge("Challenges/Betting");
        c.multiplier = 3;
        c.table = {{0, 0.33f}, {1, 0.33f}, {2, 0.33f}};
        const auto tilted = c.GetProbabilitiesWithLuck(0, k.luck);
        Platform::Random random(9000 + static_cast<uint64_t>(k.luck));
        constexpr int Draws = 200'000;
        int hits = 0;
        // The comparison adds 1 for each draw that gave outcome 0, the one passed as most bet.
        for (int i = 0; i < Draws; ++i) hits += Utils::RandomHelper::GetRandomItemFromProbabilities(tilted, random) == 0;
        EXPECT_NEAR(static_cast<double>(hits) / Draws, k.share, 0.005) << "luck " << k.luck;
    }
}

// ---------------------------------------------------------------------------------------

TEST(ChallengeMood, ALosingOrSmallPrizeIsSadAThreeQuarterPotIsHappyInBetweenNormal) {
    // 10 tokens bet in all, multiplier 2: the pot is 20. The winner is never the most-bet
    // outcome here (or -1), so no lucky draw interferes.
    const struct {
        // `amount` is the prize in tokens, and a winner of -1 is no outcome at all. Out of a pot
        // of 20, 5 (a quarter) is still Sad, 6 is Normal, 14 is Normal and 15 (three quarters) is
        // Happy.
        int amount, winner;
        Mood mood;
    } cases[] = {
        {0, 1, Mood::Sad},  {5, 1, Mood::Sad},     {6, 1, Mood::Normal}, {14, 1, Mood::Normal},
        {15, 1, Mood::Happy}, {20, -1, Mood::Happy}, {5, -1, Mood::Sad},
    };
    for (const auto& k : cases) {
        ChallengeScene s;
        auto& c = s.Challenge("Challenges/Betting");
        Bet(c, 0, 7);
        Bet(c, 1, 3);
        // The cases only mean something against a pot of 20, so a changed multiplier stops the
        // test here and does not show up as wrong moods.
        ASSERT_EQ(c.GetTotalPrize(), 20);
        EXPECT_EQ(c.GetChallengeResultType(k.amount, k.winner), k.mood) << k.amount << " to " << k.winner;
    }
}

// 100,000 seeded results each; one standard error is about 0.15 point.
TEST(ChallengeMood, TheMostBetOutcomeWinningIsLuckyThirtyPercentOfTheTimeAtLuck1RisingWithLuck) {
    // The shares agree with a weight of 0.3 that gains 0.005 per point of luck above 1, against a
    // fixed 0.7: luck 11 gives 0.35 / 1.05 = 0.333 and luck 41 gives 0.5 / 1.2 = 0.417.
    const struct {
        int32_t luck;
        double share;
    } cases[] = {{1, 0.300}, {11, 0.333}, {41, 0.417}};
    for (const auto& k : cases) {
        ChallengeScene s(1234 + static_cast<uint64_t>(k.luck));
        // This draw takes luck from the profile, unlike GetProbabilitiesWithLuck, which gets it as
        // an argument.
        s.profile.luck = k.luck;
        auto& c = s.Challenge("Challenges/Betting");
        Bet(c, 1, 4);
        constexpr int Results = 100'000;
        int lucky = 0;
        // 8 is the whole pot, 4 tokens at multiplier 2. A large prize therefore does not rule out
        // Lucky: the lucky draw comes before the mood is judged by size.
        for (int i = 0; i < Results; ++i) lucky += c.GetChallengeResultType(8, 1) == Mood::Lucky;
        EXPECT_NEAR(static_cast<double>(lucky) / Results, k.share, 0.006) << "luck " << k.luck;
        // The other outcome never is.
        for (int i = 0; i < 200; ++i) EXPECT_NE(c.GetChallengeResultType(0, 0), Mood::Lucky);
    }
}

TEST(ChallengeMood, AWinnerNobodyBetOnPaysNothingAndIsSad) {
    ChallengeScene s;
    auto& c = s.Challenge("Challenges/Betting");
    Bet(c, 0, 5);
    // Outcome 1 holds no tokens, so the prize is 0 times the multiplier. The challenge still
    // finishes and records its winner, but builds no prize group.
    c.FinishChallenge(c.AmountOf(1) * c.GetPrizeMultiplier(), 1);
    EXPECT_EQ(c.lastMood, Mood::Sad);
    EXPECT_TRUE(PrizeGroups(s, c).empty());
    const ChallengeRecord r = c.Record();
    EXPECT_EQ(r.prizeTokens, 0);
    EXPECT_EQ(r.winnerIndex, 1);
}

TEST(ChallengeMood, WithNoBetsAtAllOnlyTheFirstOutcomeCanBeLucky) {
    int lucky = 0, sad = 0;
    // Without bets the most-bet outcome is the first discovered, 0, so only it gets the lucky
    // draw. At about 30 % a seed, 60 seeds without one lucky result would be a chance of roughly 5
    // in 10 billion, and fixed seeds make the outcome repeatable.
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        ChallengeScene s(seed);
        auto& c = s.Challenge("Challenges/Betting");
        const Mood first = c.GetChallengeResultType(0, 0);
        EXPECT_TRUE(first == Mood::Lucky || first == Mood::Sad);
        lucky += first == Mood::Lucky;
        sad += first == Mood::Sad;
        EXPECT_EQ(c.GetChallengeResultType(0, 1), Mood::Sad);
    }
    EXPECT_GT(lucky, 0);
    EXPECT_GT(sad, 0);
}

// ---------------------------------------------------------------------------------------

TEST(ChallengePrize, GroupsOf32FiveUnitsApartOnlyTheFirstLabelledWithTheWholePrize) {
    // `groups` lists the expected tokens per group, full ones first: 70 becomes 32 + 32 + 6, and 0
    // makes no group at all.
    const struct {
        int amount;
        std::vector<int> groups;
    } cases[] = {{0, {}}, {1, {1}}, {32, {32}}, {33, {32, 1}}, {70, {32, 32, 6}}};
    for (const auto& k : cases) {
        ChallengeScene s;
        s.profile.income = 3;
        auto& c = s.Challenge("Challenges/Betting");
        c.PreparePrize(k.amount);
        const auto groups = PrizeGroups(s, c);
        ASSERT_EQ(groups.size(), k.groups.size()) << k.amount;
        for (size_t g = 0; g < groups.size(); ++g) {
            SCOPED_TRACE(std::to_string(k.amount) + " tokens, group " + std::to_string(g));
            EXPECT_EQ(static_cast<int>(groups[g]->TokenEntities().size()), k.groups[g]);
            const Platform::Vector3 p = groups[g]->GetTransform().LocalPosition();
            EXPECT_FLOAT_EQ(p.z, 5.0f * static_cast<float>(g));
            EXPECT_FLOAT_EQ(p.x, 0.0f);
            EXPECT_EQ(groups[g]->ValueGo()->ActiveSelf(), g == 0);
        }
        if (!groups.empty()) {
            // The label counts the whole prize, not its own group: 70 tokens at income 3 read
            // "$210" although the first group holds only 32.
            EXPECT_EQ(groups[0]->ValueTMP()->Text(), "$" + std::to_string(3 * k.amount));
        }
    }
}

TEST(ChallengePrize, TheHolderComesDownToTheTrackInOneSecond) {
    ChallengeScene s;
    auto& c = s.Challenge("Challenges/Betting");
    Platform::Transform& holder = s.Find(c, "PrizeHolder").GetTransform();
    ASSERT_FLOAT_EQ(holder.LocalPosition().y, 3.0f);
    c.GivePrizeWithAnimation();
    s.RunFor(0.5);
    EXPECT_LT(holder.LocalPosition().y, 3.0f);
    // The absolute value lets the holder be on either side of the track; what matters is that it
    // has not settled after half the time.
    EXPECT_GT(std::fabs(holder.LocalPosition().y), 0.01f);
    s.RunFor(0.6);
    EXPECT_NEAR(holder.LocalPosition().y, 0.0f, 1e-4f);
}

TEST(ChallengePrize, ItsLandingBurstsWhereItCameDown) {
    ChallengeScene s;
    auto& c = s.Challenge("Challenges/Betting");
    Platform::GameObject& effectsGo = Platform::GameObject::Create(s.app.Scenes().ActiveScene(), "Effects");
    auto& effects = effectsGo.AddComponent<FeedbackEffectsEntity>();
    Platform::GameObject& burst = Platform::GameObject::Create(s.app.Scenes().ActiveScene(), "PrizeLanding");
    auto& emitter = burst.AddComponent<Platform::ParticleEmitter>();
    // With neither speed nor gravity the particles stay where they were emitted, so their position
    // can be compared with the holder's afterwards.
    emitter.SetSpeed({0, 0});
    emitter.SetGravity({0, 0, 0});
    effects._prizeLandingEmitter = &emitter;
    Platform::Transform& holder = s.Find(c, "PrizeHolder").GetTransform();
    c.GivePrizeWithAnimation();
    // 0.9 s is just short of the one-second descent, and the 0.2 s that follow carry it past the
    // landing.
    s.RunFor(0.9);
    EXPECT_EQ(emitter.ParticleCount(), 0) << "the burst came before the prize landed";
    s.RunFor(0.2);
    ASSERT_GT(emitter.ParticleCount(), 0) << "the prize landed without a burst";
    EXPECT_LT(glm::length(emitter.Particles()[0].position - holder.Position()), 0.5f);
}

// ---------------------------------------------------------------------------------------

int EmojiCount(ChallengeScene& s, BaseChallengeEntity& c) { return s.Find(c, "EmojiHolder").GetTransform().ChildCount(); }

TEST(ChallengeEmoji, EachMoodShowsItsEmojiAfterTheDelayAndPlaysItsHaptic) {
    const struct {
        Mood mood;
        const char* haptic;  // "" for none
        const char* emoji;
    } cases[] = {
        {Mood::Happy, "Success", "EmojiGrin"},  // never the last of two
        {Mood::Normal, "Warning", "EmojiStar"},
        {Mood::Sad, "Error", "EmojiStar"},
        {Mood::Lucky, "", "EmojiParty"},
    };
    for (const auto& k : cases) {
        // Each mood must give the same emoji under all three seeds, so the expected name cannot
        // depend on one lucky draw.
        for (uint64_t seed : {1u, 2u, 3u}) {
            ChallengeScene s(seed);
            auto& c = s.Challenge("Challenges/Betting");
            c.PlayEmoji(k.mood, 0.5f);
            s.RunFor(0.25);
            EXPECT_EQ(EmojiCount(s, c), 0) << "not before the delay";
            EXPECT_TRUE(s.haptics.notes.empty());
            // Brings the total to 0.75 s, past the 0.5 s delay; the check before it was made at
            // 0.25 s.
            s.RunFor(0.5);
            ASSERT_EQ(EmojiCount(s, c), 1) << ChallengeResultTypeName(k.mood);
            EXPECT_EQ(s.Find(c, "EmojiHolder").GetTransform().GetChild(0).GetGameObject().Name(), k.emoji);
            EXPECT_EQ(s.haptics.notes, std::string(k.haptic).empty() ? std::vector<std::string>{}
                                                                    : std::vector<std::string>{k.haptic});
        }
    }
}

TEST(ChallengeEmoji, AMoodWithoutTemplatesShowsNoEmojiButStillFeelsIt) {
    ChallengeScene s;
    s.emojis = {};
    // Two ways of having nothing to show are covered: Happy has an entry with an empty list, while
    // Sad has no entry. Both must still play their haptic.
    s.emojis.Add(Mood::Happy, {});
    auto& c = s.Challenge("Challenges/Betting");
    c.PlayEmoji(Mood::Happy, 0);
    c.PlayEmoji(Mood::Sad, 0);  // no entry at all
    s.RunFor(0.1);
    EXPECT_EQ(EmojiCount(s, c), 0);
    EXPECT_EQ(s.haptics.notes, (std::vector<std::string>{"Success", "Error"}));
}

TEST(ChallengeEmoji, LuckyPopsTheLuckyLabelAtOnceAndPutsItAwayAfterASecond) {
    ChallengeScene s;
    auto& c = s.Challenge("Challenges/Betting");
    Platform::GameObject& label = s.Find(c, "LuckyLabel");
    EXPECT_FALSE(label.ActiveSelf()) << "hidden from the start";
    c.PlayEmoji(Mood::Lucky, 0.1f);
    EXPECT_TRUE(label.ActiveSelf());
    // Active but scaled to nothing: the label starts its growth from 0, so it does not flash at
    // full size in its first frame.
    EXPECT_FLOAT_EQ(label.GetTransform().LocalScale().x, 0.0f);
    s.RunFor(0.5);  // grown (0.25 s) and waiting
    EXPECT_NEAR(label.GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(label.GetComponent<Platform::TextLabel>()->Alpha(), 1.0f, 1e-4f);
    // The total is now 1.2 s, past the 1.1 s after which the label must be gone.
    s.RunFor(0.7);  // past 1.1 s
    EXPECT_FALSE(label.ActiveSelf());

    c.PlayEmoji(Mood::Happy, 0);
    EXPECT_FALSE(label.ActiveSelf()) << "only a lucky result shows it";
}

// ---------------------------------------------------------------------------------------

TEST(ChallengeHint, TheIconSlidesBackAndForthUntilTheHintIsSwitchedOff) {
    ChallengeScene s;
    auto& c = s.Challenge("Challenges/Betting");
    Platform::Transform& icon = s.Find(c, "Allocate/Icon").GetTransform();
    EXPECT_TRUE(c.IsAllocateTutorialActive());
    s.RunFor(1.0);
    // The icon crosses from -3.25 to 3.25 in 2 s at constant speed, so it is at 0 after 1 s, at
    // the right end after 2 s and back at the left after 4 s.
    EXPECT_NEAR(icon.LocalPosition().x, 0.0f, 0.05f) << "halfway, linear";
    s.RunFor(1.0);
    EXPECT_NEAR(icon.LocalPosition().x, 3.25f, 0.05f);
    s.RunFor(2.0);
    EXPECT_NEAR(icon.LocalPosition().x, -3.25f, 0.05f) << "and back";
    c.DisableAllocateTutorials();
    EXPECT_FALSE(c.IsAllocateTutorialActive());
    // The whole "Allocate" object is switched off, and the icon under it goes with it.
    EXPECT_FALSE(s.Find(c, "Allocate").ActiveSelf());
}

// ---------------------------------------------------------------------------------------

TEST(ChallengeRecord, NamesTheTypeAndKeepsBetsWinnerPrizeAndMood) {
    ChallengeScene s;
    auto& c = s.Challenge("Challenges/Betting");
    // A snapshot: later bets and the finish do not show in `r` until Record is called again below.
    ChallengeRecord r = c.Record();
    EXPECT_EQ(r.type, "TestChallengeEntity");
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(r.finished);
    EXPECT_FALSE(r.mood.has_value());
    Bet(c, 0, 2);
    Bet(c, 1, 5);
    c.FinishChallenge(c.AmountOf(0) * 2, 0);
    r = c.Record();
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.winnerIndex, 0);
    EXPECT_EQ(r.prizeTokens, 4);
    ASSERT_TRUE(r.mood.has_value());
    // Compared with the challenge's own last mood and not with a fixed one: 4 tokens of a pot of
    // 14 are about 29 %, between the quarter that is Sad and the 30 % that is Normal in the mood
    // cases above.
    EXPECT_EQ(*r.mood, c.lastMood);
    EXPECT_EQ(r.betsByLens, (std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {1, 5}}));
}

}  // namespace
}  // namespace Velmora::Game::ChallengeTests
