// The five races on their shipped compositions: who wins, who gets which place, how the
// pace curves and the head start are drawn, the car road, the runners' animations, and the
// marketing race's checkpoint and live bets.
#include "tests/game/challenges/challenge_scene.h"

#include "game/challenges/car_race_challenge_entity.h"
#include "game/challenges/dog_race_challenge_entity.h"
#include "game/challenges/horse_race_challenge_entity.h"
#include "game/challenges/horse_race_marketing_challenge_entity.h"
#include "game/challenges/human_race_challenge_entity.h"
#include "game/runner/token_entity.h"
#include "game/runner/token_group_entity.h"
#include "platform/animation/animator.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/spline/spline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace Velmora::Game::ChallengeTests {
namespace {

// One row per shipped race. The finishers are kept apart from the runners because loops over
// arrivals must accept a runner that never gets a place.
struct RaceCase {
    const char* composition;
    int runners;
    int prizeMultiplier;
    int finishers;  // the marketing race eliminates one
};

const RaceCase Races[] = {
    {"Challenges/Races/CarRace", 2, 2, 2},
    {"Challenges/Races/DogRace", 3, 3, 3},
    {"Challenges/Races/HorseRace", 3, 3, 3},
    {"Challenges/Races/HumanRace", 3, 3, 3},
    {"Challenges/Races/HorseRaceMarketing", 3, 3, 2},
};

// Looks the race up by its base type, so one helper serves all five. Tests that need a concrete
// race downcast the result, which is valid only if the path names a composition of that class. A
// missing component throws here rather than handing back a bad reference.
RaceChallengeEntity& Race(ChallengeScene& s, const char* composition) {
    Platform::GameObject& go = s.prefabs.Instantiate(composition, s.ActiveScene());
    RaceChallengeEntity* race = go.GetComponent<RaceChallengeEntity>();
    if (!race) throw std::logic_error(std::string(composition) + " has no race");
    return *race;
}

// Matches the lens by its own Index, not by its position in the list, and adds the tokens one at a
// time with no token object behind them. An unknown index throws, so a test can't go on with a bet
// that was never placed.
void Bet(BaseChallengeEntity& c, int32_t lensIndex, int tokens) {
    for (LensEntity* lens : ChallengeScene::Lenses(c))
        if (lens->Index() == lensIndex) {
            for (int i = 0; i < tokens; ++i) c.IncreaseBet(*lens, nullptr);
            return;
        }
    throw std::logic_error("no lens of index " + std::to_string(lensIndex));
}

// A missing label gives "?", which differs from the empty text of a runner that has not arrived. A
// test expecting either "" or a number therefore fails on it.
std::string ResultText(RaceChallengeEntity& race, int i) {
    const auto& labels = race.ResultTMPs();
    return labels[static_cast<size_t>(i)] ? labels[static_cast<size_t>(i)]->Text() : "?";
}

// Sums the tokens over all groups under the holder, so the result doesn't depend on how a prize is
// split into groups.
int PrizeTokens(ChallengeScene& s, RaceChallengeEntity& race) {
    std::vector<TokenGroupEntity*> groups;
    s.Find(race, "PrizeHolder").GetComponentsInChildren(groups, true);
    int n = 0;
    for (auto* g : groups) n += static_cast<int>(g->TokenEntities().size());
    return n;
}

// ---------------------------------------------------------------------------------------

TEST(Races, TheFirstAcrossWinsOnceAndEveryArrivalIsLabelledWithItsPlace) {
    for (const RaceCase& k : Races) {
        for (uint64_t seed : {3u, 8u, 21u}) {
            SCOPED_TRACE(std::string(k.composition) + " seed " + std::to_string(seed));
            ChallengeScene s(seed, Assets::Game);
            RecordingHost host;
            auto& race = Race(s, k.composition);
            ASSERT_EQ(race.RunnerCount(), k.runners);
            EXPECT_EQ(race.GetPrizeMultiplier(), k.prizeMultiplier);
            // Bets of 1, 2 and 3 differ for every runner, so the size of the prize also tells
            // whose bet was paid.
            for (int i = 0; i < k.runners; ++i) Bet(race, i, i + 1);  // the last runner is the most-bet one
            race.StartChallenge(host);

            // Holds the first frame in which each runner's finish flag was seen; -1 means it has
            // not arrived.
            std::vector<int> arrivalFrame(static_cast<size_t>(k.runners), -1);
            int firstPrize = -1;
            for (int frame = 0; frame < 20 * 64; ++frame) {
                s.app.Frame(ChallengeScene::Frame);
                for (int i = 0; i < k.runners; ++i)
                    if (race.FinishFlags()[static_cast<size_t>(i)] && arrivalFrame[static_cast<size_t>(i)] < 0)
                        arrivalFrame[static_cast<size_t>(i)] = frame;
                // The prize is counted in the very frame the first arrival shows up. Comparing it
                // with the count at the end proves that later arrivals paid nothing more.
                if (firstPrize < 0 && race.IsFirstFinished()) firstPrize = PrizeTokens(s, race);
            }
            ASSERT_EQ(race.FinishedCount(), k.finishers);
            const ChallengeRecord r = race.Record();
            // Stops here if the race is unfinished, because winnerIndex is used as an array index
            // below.
            ASSERT_TRUE(r.finished);
            // The winner crossed first and alone got place 1.
            for (int i = 0; i < k.runners; ++i) {
                const int at = arrivalFrame[static_cast<size_t>(i)];
                if (at < 0) {
                    EXPECT_EQ(ResultText(race, i), "") << "runner " << i << " never arrived";
                    continue;
                }
                // Equality is allowed because two runners can cross within the same frame.
                EXPECT_LE(arrivalFrame[static_cast<size_t>(r.winnerIndex)], at);
                // Places follow arrival: nobody who arrived later has a better place.
                for (int j = 0; j < k.runners; ++j) {
                    const int other = arrivalFrame[static_cast<size_t>(j)];
                    // Runners seen in the same frame are skipped, since the frame number can't
                    // tell which came first. Runners that never arrived are skipped too, as their
                    // empty label is no number.
                    if (other >= 0 && other < at) {
                        EXPECT_LT(std::stoi(ResultText(race, j)), std::stoi(ResultText(race, i)));
                    }
                }
            }
            EXPECT_EQ(ResultText(race, r.winnerIndex), "1");
            // The next rank is one past the last place given: 4 after three finishers, 3 in the
            // marketing race with its two.
            EXPECT_EQ(race.NextRank(), k.finishers + 1);
            // Paid once, as the winner's bet times the multiplier: later arrivals add nothing.
            EXPECT_EQ(r.prizeTokens, (r.winnerIndex + 1) * k.prizeMultiplier);
            // With runner 2 winning a horse race, the bet of 3 times 3 makes 9 tokens, and the
            // first count, the last count and the record must all say 9.
            EXPECT_EQ(firstPrize, r.prizeTokens);
            EXPECT_EQ(PrizeTokens(s, race), r.prizeTokens);
        }
    }
}

TEST(Races, EachRunnerDrawsAPaceCurveButNeverTheLastOfSeveral) {
    ChallengeScene s(5, Assets::Game);
    auto& race = Race(s, "Challenges/Races/HorseRace");
    ASSERT_GE(race.Curves().size(), 3u) << "the shipped race needs several curves for the draw to matter";
    std::set<size_t> used;
    // Each draw yields a curve per runner, so 200 draws of three runners give 600 picks, enough
    // for every permitted curve to turn up.
    for (int draw = 0; draw < 200; ++draw)
        for (const auto& curve : race.ChooseCurves()) {
            // Finds the drawn curve in the race's own list to turn it into an index. The assertion
            // comes before the subtraction, which would otherwise count a foreign curve as one
            // past the end.
            const auto it = std::find(race.Curves().begin(), race.Curves().end(), curve);
            ASSERT_NE(it, race.Curves().end());
            used.insert(static_cast<size_t>(it - race.Curves().begin()));
        }
    // One index fewer than there are curves, together with the last index missing, means that
    // every other curve was drawn at least once.
    EXPECT_EQ(used.size(), race.Curves().size() - 1);
    EXPECT_FALSE(used.contains(race.Curves().size() - 1));
}

// Leaving out the last of two curves leaves index 0 alone, so the draw has no choice left. The
// race is then run to its end to show that the chosen curves are the ones that move the dogs.
TEST(Races, WithTwoCurvesEveryRunnerRunsTheFirst) {
    ChallengeScene s;
    auto& race = s.Challenge<DogRaceChallengeEntity>("Challenges/DogRaceTwoCurves");
    ASSERT_EQ(race.Curves().size(), 2u);
    for (int draw = 0; draw < 50; ++draw)
        for (const auto& curve : race.ChooseCurves()) EXPECT_EQ(curve, race.Curves()[0]);
    RecordingHost host;
    race.StartChallenge(host);
    s.RunFor(4.5);
    EXPECT_EQ(race.FinishedCount(), 3) << "the second curve never moves a dog, so none of them ran it";
}

// The head start: only the most-bet runner, only when the luck-tilted draw lands on it.
TEST(Races, TheHeadStartGoesOnlyToTheMostBetRunnerAndOnlyWhenTheDrawLandsOnIt) {
    // The bounds work out at 4 to 4.93 s for horses and cars, 2.5 to 2.97 s for dogs and 5 to 5.93
    // s for humans.
    const struct {
        const char* composition;
        float shortest, longest, headStart;  // durations without the head start
    } cases[] = {
        {"Challenges/Races/HorseRace", 60 / 15.0f, 74 / 15.0f, 0.5f},
        {"Challenges/Races/DogRace", 75 / 30.0f, 89 / 30.0f, 0.25f},
        {"Challenges/Races/HumanRace", 75 / 15.0f, 89 / 15.0f, 0.5f},
        {"Challenges/Races/CarRace", 60 / 15.0f, 74 / 15.0f, 0.5f},
    };
    for (const auto& k : cases) {
        int drawnMost = 0, runs = 0;
        for (uint64_t seed = 1; seed <= 120; ++seed) {
            ChallengeScene s(seed, Assets::Game);
            RecordingHost host;
            auto& race = Race(s, k.composition);
            // Only runner 1 gets a bet, so the most-bet runner is known without any tie.
            Bet(race, 1, 3);
            race.StartChallenge(host);
            // Long enough for the durations to be drawn, which the size check below confirms
            // before they are indexed.
            s.RunFor(1.1);
            ASSERT_EQ(race.MostBetIndex(), 1);
            ASSERT_EQ(race.Durations().size(), static_cast<size_t>(race.RunnerCount()));
            const bool shortened = race.DrawnIndex() == 1;
            drawnMost += shortened;
            ++runs;
            for (int i = 0; i < race.RunnerCount(); ++i) {
                // Adds the head start back before checking the range, but only for runner 1 and
                // only when the draw hit it. A horse drawn at 4 s and shortened to 3.5 s passes as
                // 4 s again. The same cut on another runner would fall below the shortest time
                // whenever its own draw was under 4.5 s.
                const float d = race.Durations()[static_cast<size_t>(i)] + (i == 1 && shortened ? k.headStart : 0.0f);
                EXPECT_GE(d, k.shortest - 1e-4f) << k.composition << " seed " << seed << " runner " << i;
                EXPECT_LE(d, k.longest + 1e-4f) << k.composition << " seed " << seed << " runner " << i;
            }
        }
        // The draw favours the most-bet runner a little above its third.
        EXPECT_GT(drawnMost, runs / 6) << k.composition;
        // Over 120 runs the count must lie between 21 and 79, around the 40 of an even third. The
        // wide band allows for chance but rejects a draw that ignores the bet or nearly always
        // obeys it.
        EXPECT_LT(drawnMost, runs * 2 / 3) << k.composition;
    }
}

TEST(Races, MarketingRaceDrawsNothingAndRunsThreeTimesAsLong) {
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        ChallengeScene s(seed, Assets::Game);
        RecordingHost host;
        auto& race = Race(s, "Challenges/Races/HorseRaceMarketing");
        Bet(race, 0, 5);
        race.StartChallenge(host);
        s.RunFor(1.1);
        // -1 stands for no draw at all, even though horse 0 holds every bet and would be the one
        // to favour.
        EXPECT_EQ(race.DrawnIndex(), -1);
        for (float d : race.Durations()) {
            // The plain horse race's 60 / 15 and 74 / 15 seconds times three give 12 to 14.8 s.
            EXPECT_GE(d, 12.0f - 1e-4f);
            EXPECT_LE(d, 74 / 15.0f * 3 + 1e-4f);
        }
    }
}

// ---------------------------------------------------------------------------------------

TEST(Races, RunnersRunWhileTheirTweenLastsAndIdleAfterwards) {
    for (const char* composition : {"Challenges/Races/DogRace", "Challenges/Races/HorseRace", "Challenges/Races/HumanRace"}) {
        SCOPED_TRACE(composition);
        ChallengeScene s(7, Assets::Game);
        RecordingHost host;
        auto& race = Race(s, composition);
        std::vector<Platform::Animator*> animators;
        // The dogs stand one level deeper than the other runners. Wrapping the literal in
        // std::string makes this compare the text and not two pointers.
        s.Find(race, composition == std::string("Challenges/Races/DogRace") ? "Track/Runners" : "Runners")
            .GetComponentsInChildren(animators, true);
        // Without a fixed count the loops below would pass on an empty list.
        ASSERT_EQ(animators.size(), 3u);
        for (auto* a : animators) EXPECT_EQ(a->CurrentStateName(), "Idle");
        race.StartChallenge(host);
        // At 1.5 s even the quickest dog, at 2.5 s less a head start of 0.25 s, is still running.
        // At 9.5 s the slowest human, at up to 5.93 s, has long stopped.
        s.RunFor(1.5);
        for (auto* a : animators) EXPECT_EQ(a->CurrentStateName(), "Run");
        s.RunFor(8.0);
        for (auto* a : animators) EXPECT_EQ(a->CurrentStateName(), "Idle");
    }
}

TEST(Races, CarsStartSideBySideOnTheRoadAndFinishNearItsEnd) {
    ChallengeScene s(9, Assets::Game);
    RecordingHost host;
    auto& race = static_cast<CarRaceChallengeEntity&>(Race(s, "Challenges/Races/CarRace"));
    ASSERT_NE(race.Road(), nullptr);
    ASSERT_EQ(race.CarEntities().size(), 2u);
    // The positions are read before the start, so they show how the composition lines the cars up
    // and not where a tween has moved them.
    const Platform::Vector3 a = race.CarEntities()[0]->GetTransform().Position();
    const Platform::Vector3 b = race.CarEntities()[1]->GetTransform().Position();
    EXPECT_NEAR(glm::length(a - b), 2.4f, 1e-3f);
    const Platform::SplineSample start = race.Road()->Evaluate(0.02);
    // The midpoint lies on the road at 0.02 and the cars are 2.4 apart, so each stands 1.2 off the
    // centre line.
    EXPECT_NEAR(glm::length((a + b) * 0.5f - start.position), 0.0f, 1e-3f);
    // A dot product above 0.999 means the car points within about 2.6 degrees of the road's
    // direction.
    EXPECT_GT(glm::dot(race.CarEntities()[0]->GetTransform().Forward(), start.forward), 0.999f) << "facing the road";
    // Half of the tween maps to 0.02 + 0.5 × 0.95 = 0.495, so the cars use the road only from 0.02
    // to 0.97.
    EXPECT_FLOAT_EQ(CarRaceChallengeEntity::Remap(0.5f, 0, 1, 0.02f, 0.97f), 0.495f);

    race.StartChallenge(host);
    // Seven seconds outlast the longest car run of 74 / 15, about 4.93 s.
    s.RunFor(7.0);
    ASSERT_EQ(race.FinishedCount(), 2);
    const Platform::SplineSample end = race.Road()->Evaluate(0.97);
    for (const auto& car : race.CarEntities())
        EXPECT_LT(glm::length(car->GetTransform().Position() - end.position), 1.3f) << "each car ends on its lane";
}

// ---------------------------------------------------------------------------------------

bool Drawn(Platform::GameObject& go) {
    // Asks the renderers alone: one enabled mesh is enough, and an object without meshes counts as
    // not drawn. The active flag is ignored here and is checked on its own where it matters.
    std::vector<Platform::MeshRenderer*> meshes;
    go.GetComponentsInChildren(meshes, true);
    bool any = false;
    for (auto* m : meshes) any = any || m->Enabled();
    return any;
}

TEST(MarketingRace, TheHorseShortOfTheCheckpointIsOutAndOnlyItsLiveBetLensStays) {
    std::set<int> eliminated;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ChallengeScene s(seed, Assets::Game);
        RecordingHost host;
        auto& race = static_cast<HorseRaceMarketingChallengeEntity&>(Race(s, "Challenges/Races/HorseRaceMarketing"));
        ASSERT_EQ(race.LiveBetLenses().size(), 3u);
        for (const auto& lens : race.LiveBetLenses()) EXPECT_FALSE(Drawn(*lens)) << "invisible until the elimination";
        race.StartChallenge(host);

        int k = -1;
        float frozenAt = 0;
        for (int frame = 0; frame < 18 * 64; ++frame) {
            s.app.Frame(ChallengeScene::Frame);
            // Runs once per race, in the first frame with two horses past the checkpoint. It tests
            // for at least two because a single frame may carry more than one horse across.
            if (k < 0 && race.HorseCheckpointCount() >= 2) {
                k = race.GetEleminatedHorseIndex();
                EXPECT_FALSE(race.HorseCheckpointFlags()[static_cast<size_t>(k)]);
                // Remembers where the horse was at its elimination, to be compared after the rest
                // of the race has played out.
                frozenAt = race.HorseEntities()[static_cast<size_t>(k)]->GetTransform().LocalPosition().z;
                EXPECT_LT(frozenAt, HorseRaceMarketingChallengeEntity::Checkpoint);
                for (int j = 0; j < 3; ++j) {
                    Platform::GameObject& lens = *race.LiveBetLenses()[static_cast<size_t>(j)];
                    // The lenses of the two horses still racing are switched off; the eliminated
                    // horse's lens stays active and becomes visible.
                    EXPECT_EQ(lens.ActiveSelf(), j == k) << j;
                    if (j == k) {
                        EXPECT_TRUE(Drawn(lens));
                    }
                }
            }
        }
        // Must hold before k is used as an index below, since k stays -1 if no elimination
        // happened.
        ASSERT_GE(k, 0) << "two horses passed the checkpoint";
        eliminated.insert(k);
        EXPECT_FLOAT_EQ(race.HorseEntities()[static_cast<size_t>(k)]->GetTransform().LocalPosition().z, frozenAt)
            << "the eliminated horse stays where it was";
        EXPECT_FALSE(race.FinishFlags()[static_cast<size_t>(k)]);
        EXPECT_NE(race.Record().winnerIndex, k);
        EXPECT_EQ(race.FinishedCount(), 2);
    }
    // A single value over twelve seeds would mean the loser is fixed instead of following from the
    // drawn curves and durations.
    EXPECT_GE(eliminated.size(), 2u) << "over a dozen races more than one horse got eliminated";
}

TEST(MarketingRace, BetsReopenTwoSecondsInAndCountTowardsThePrize) {
    ChallengeScene s(4, Assets::Game);
    RecordingHost host;
    auto& race = static_cast<HorseRaceMarketingChallengeEntity&>(Race(s, "Challenges/Races/HorseRaceMarketing"));
    Bet(race, 0, 2);
    race.DisableLensEntitiesTriggerColliders();  // as the level controller does
    race.StartChallenge(host);
    // The checks at 1.9 s and 2.1 s straddle the two-second mark, so colliders that open too early
    // fail as surely as ones that open too late.
    s.RunFor(1.9);
    for (LensEntity* lens : ChallengeScene::Lenses(race)) EXPECT_FALSE(lens->TriggerCollider()->Enabled());
    s.RunFor(0.2);
    for (LensEntity* lens : ChallengeScene::Lenses(race)) EXPECT_TRUE(lens->TriggerCollider()->Enabled());

    // A live bet on every horse, placed the way chips do it, and counted as the controller does.
    s.bus->Subscribe<LensTriggeredByTokenSignal>([](const LensTriggeredByTokenSignal& sig) {
        sig.ChallengeEntity->IncreaseBet(*sig.LensEntity, sig.TokenEntity);
    });
    for (const auto& live : race.LiveBetLenses()) {
        Platform::GameObject& chip = s.prefabs.Instantiate("Runner/Token_Red", s.ActiveScene());
        chip.GetComponent<TokenEntity>()->SetAsInPlayer();
        // Half a unit above the lens puts the chip within reach of its trigger, so the bet comes
        // through the collision and not through a direct call.
        chip.GetTransform().SetPosition(live->GetTransform().Position() + Platform::Vector3{0, 0.5f, 0});
    }
    s.RunFor(0.1);
    // Horse 0 has its 2 early tokens plus 1 live one; the others have only the live one.
    EXPECT_EQ(race.AmountOf(0), 3);
    EXPECT_EQ(race.AmountOf(1), 1);
    EXPECT_EQ(race.AmountOf(2), 1);

    // A second touch by the runner changes nothing.
    race.StartChallenge(host);
    // With the 2.2 s already run this makes 18.2 s, beyond the longest marketing run of 14.8 s.
    s.RunFor(16);
    const ChallengeRecord r = race.Record();
    ASSERT_TRUE(r.finished);
    // Pays 9 tokens if horse 0 wins and 3 if another does, so a prize that left out the live bets
    // would be 6 or 0.
    EXPECT_EQ(r.prizeTokens, race.AmountOf(r.winnerIndex) * 3);
    // Still one duration per horse; a second start that appended its own draws would leave six.
    EXPECT_EQ(race.Durations().size(), 3u);
}

}  // namespace
}  // namespace Velmora::Game::ChallengeTests
