// The seven contests as the game ships them: the runner and camera handling of each at
// start and at finish, who wins and what is paid, when each settles, and the rules that
// keep a contest honest (the drinker 0 always wins, only the first kid to finish counts,
// the board never shows white winning when black won).
#include "contest_level.h"

#include "game/challenges/basketball_challenge_entity.h"
#include "game/challenges/beverage_challenge.h"
#include "game/challenges/bowling_challenge_entity.h"
#include "game/challenges/chess_challenge_entity.h"
#include "game/challenges/sausage_challenge.h"
#include "game/challenges/sausage_kid_entity.h"
#include "game/challenges/strong_man_challenge_entity.h"
#include "game/challenges/woman_fight_challenge_entity.h"
#include "platform/animation/animator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace Velmora::Game {
namespace {

using ContestTests::ContestLevel;
using Platform::Vector3;

// Contests are built from a table of prefab path and maker, so one test body can run over several
// challenge types. Each test makes a fresh ContestLevel, places its bets, if it has any, before
// StartChallenge, and advances simulated time until the contest finishes. What a contest draws at
// random, such as the fight's choreography, the length of the pull or the chess ending, is read
// back from it after the start, and the expected times, poses and winners are worked out from
// that. The record then gives the winner and the prize.
struct ContestCase {
    const char* path;
    std::function<BaseChallengeEntity&(ContestLevel&, const char*)> make;
};

template <typename T>
ContestCase Case(const char* path) {
    // The lambda remembers T, while callers see only the base type. The spelled-out return type
    // matters: left to deduction, the lambda would return by value and not a reference to the
    // contest in the level.
    return {path, [](ContestLevel& level, const char* p) -> BaseChallengeEntity& { return level.Contest<T>(p); }};
}

float Distance(const Vector3& a, const Vector3& b) { return Platform::Math::Distance(a, b); }

// Looks through the whole log, so it tells whether the pose was entered at any time so far, not
// whether it is the current one. An empty log gives false.
bool Logged(const ContestTests::EntryLog& log, const char* pose) {
    return std::any_of(log.entries.begin(), log.entries.end(), [&](const auto& e) { return e.name == pose; });
}

// Each case runs along one timeline counted from the start. The fight, for instance, is checked at
// 0.95 s, when the slide must not have begun, and at 2.1 s, when runner and camera must be in
// place; then come the finish, 0.4 s after it, and 2 s later still.
TEST(ContestStaging, EachContestHandlesTheRunnerAndTheCameraAsDesignedAtStartAndFinish) {
    const Vector3 original = ContestLevel::OriginalOffset;
    const float x0 = ContestLevel::RunnerX;
    const struct {
        ContestCase contest;
        bool locked;          // steering locked, centred, punch pose, idle pose at the finish
        float speed;          // the runner's movement at start, × forward
        float startSettled;   // seconds after the start by which the start tweens are done
        float centreDelay;    // the slide to the middle waits this long (close-ups)
        Vector3 camera;       // the follow offset during the contest
        float cameraDelay;
        float finishDelay;    // the runner speeds up again this long after the finish
    } cases[] = {
        {Case<BasketballChallengeEntity>("Challenges/Basketball/BasketballChallenge"), false, 0.25f, 1.3f, 0, original, 0, 0.5f},
        {Case<BeverageChallenge>("Challenges/Beverage/BeverageChallenge"), true, 0, 1.6f, 0.25f, {0, 18, -18}, 0.5f, 0.5f},
        {Case<BowlingChallengeEntity>("Challenges/Bowling/BowlingChallenge"), false, 0.75f, 1.3f, 0, original, 0, 0.5f},
        {Case<ChessChallengeEntity>("Challenges/Chess/ChessChallenge"), false, 0, 1.1f, 0, original, 0, 0},
        {Case<SausageChallenge>("Challenges/Sausage/SausageChallenge"), true, 0, 1.6f, 0.25f, {0, 14, -10}, 0.5f, 0.5f},
        {Case<StrongManChallengeEntity>("Challenges/StrongMan/StrongManChallenge"), false, 0, 2.05f, 0, {0, 35, -30}, 0, 0},
        {Case<WomanFightChallengeEntity>("Challenges/WomanFight/WomanFightChallenge"), true, 0, 2.1f, 1.0f, {0, 14, -10}, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        ContestLevel level;
        BaseChallengeEntity& contest = c.contest.make(level, c.contest.path);
        PlayerEntity& runner = *level.host.player;
        VirtualCameraEntity& camera = *level.host.camera;
        level.RunFor(0.1);
        contest.StartChallenge(level.host);
        const char* name = c.contest.path;

        // Before the delays have run out, nothing has moved yet.
        if (c.locked) {
            // Locking stops the runner in the same call as the start, before any delay; only the
            // slide to the middle comes later.
            EXPECT_EQ(runner.CurrentState(), PlayerEntity::State::Stopped) << name;
            level.RunFor(c.centreDelay - 0.05);
            EXPECT_NEAR(runner.Rigidbody()->Position().x, x0, 1e-3f) << name << ": the slide waits";
            // Makes up the 0.05 s held back above, so exactly centreDelay has passed; the next run
            // subtracts it again and ends at startSettled after the start.
            level.RunFor(0.05);
        } else {
            EXPECT_EQ(runner.CurrentState(), PlayerEntity::State::Playing) << name;
        }
        // At the start's end: the movement, the runner's place and pose, the camera.
        level.RunFor(c.startSettled - (c.locked ? c.centreDelay : 0));
        // Compares the whole vector, so a leftover sideways or upward part fails as well as a
        // wrong forward speed.
        EXPECT_NEAR(Distance(runner.MovementDirection(), {0, 0, c.speed}), 0.0f, 1e-4f) << name;
        EXPECT_NEAR(runner.Rigidbody()->Position().x, c.locked ? 0.0f : x0, 1e-3f) << name;
        // Checked both ways: a contest that leaves steering free must not have put the runner in
        // the punch pose at all.
        EXPECT_EQ(Logged(*level.runnerPoses, "Punch"), c.locked) << name;
        EXPECT_NEAR(Distance(camera.VirtualCamera()->FollowOffset(), c.camera), 0.0f, 1e-3f) << name;

        // At the finish: back to forward after its delay, steering free, camera home.
        ASSERT_GE(level.RunUntilFinished(contest), 0) << name << " never settled";
        // Steering is back as soon as the contest finishes, even where the forward speed is still
        // waiting.
        EXPECT_EQ(runner.CurrentState(), PlayerEntity::State::Playing) << name;
        const Vector3 before = runner.MovementDirection();
        // Stops 0.1 s short of the delay: with 0.5 s the movement is compared after 0.4 s. A delay
        // of 0 is clamped to no wait, and the comparison is then skipped.
        level.RunFor(std::max(c.finishDelay - 0.1f, 0.0f));
        if (c.finishDelay > 0) {
            EXPECT_NEAR(Distance(runner.MovementDirection(), before), 0.0f, 1e-4f) << name << ": the finish waits";
        }
        // Long enough for the rest of the delay and for the movement and camera to get back to
        // their normal values.
        level.RunFor(2.0);
        EXPECT_NEAR(Distance(runner.MovementDirection(), {0, 0, 1}), 0.0f, 1e-4f) << name;
        EXPECT_NEAR(Distance(camera.VirtualCamera()->FollowOffset(), original), 0.0f, 1e-3f) << name;
        // The runner's animator starts in idle; a close-up returns it there.
        const auto idles = std::count_if(level.runnerPoses->entries.begin(), level.runnerPoses->entries.end(),
                                         [](const auto& e) { return e.name == "Idle"; });
        EXPECT_EQ(idles, c.locked ? 2 : 1) << name;
    }
}

TEST(ContestSettling, EachContestPaysItsWinnerAtItsTimeAndMultiplier) {
    // The pull's length is drawn, the fight's choreography too: both read back from the contest.
    const struct {
        ContestCase contest;
        // A factor of 3 with 7 tokens on the winning lens pays 21.
        int factor;  // prize per token bet on the winner
        std::function<double(BaseChallengeEntity&)> settlesAfter;
    } cases[] = {
        {Case<BasketballChallengeEntity>("Challenges/Basketball/BasketballChallenge"), 2, [](auto&) { return 2.3; }},
        {Case<BowlingChallengeEntity>("Challenges/Bowling/BowlingChallenge"), 2, [](auto&) { return 4.5; }},
        {Case<ChessChallengeEntity>("Challenges/Chess/ChessChallenge"), 3, [](auto&) { return 2.2 + 0.5 + 1 + 1; }},
        {Case<StrongManChallengeEntity>("Challenges/StrongMan/StrongManChallenge"), 3,
         [](auto& c) { return static_cast<StrongManChallengeEntity&>(c).PullSeconds() + 1.0; }},
        {Case<WomanFightChallengeEntity>("Challenges/WomanFight/WomanFightChallenge"), 2,
         [](auto& c) {
             // Indexed by the choreography, which counts from 1; the leading 0 only fills the
             // place of index 0.
             const double ends[] = {0, 3.0, 4.9, 7.4};
             return ends[static_cast<WomanFightChallengeEntity&>(c).Choreography()];
         }},
    };
    for (const auto& c : cases)
        for (uint64_t seed = 1; seed <= 6; ++seed) {
            ContestLevel level(seed);
            BaseChallengeEntity& contest = c.contest.make(level, c.contest.path);
            // The two bets differ so that the prize shows whose bet was paid: at a factor of 2 it
            // is 14 for lens 0 and 10 for lens 1.
            ContestLevel::Bet(contest, 0, 7);
            ContestLevel::Bet(contest, 1, 5);
            contest.StartChallenge(level.host);
            const double took = level.RunUntilFinished(contest);
            const ChallengeRecord r = contest.Record();
            const std::string what = std::string(c.contest.path) + " seed " + std::to_string(seed);
            // The expected time is worked out after the run because some contests draw it. A pull
            // of 4 s, for example, must settle at 5 s, within two and a half frames.
            EXPECT_NEAR(took, c.settlesAfter(contest), 2.5 * ContestLevel::Frame) << what;
            ASSERT_TRUE(r.winnerIndex == 0 || r.winnerIndex == 1) << what;
            EXPECT_EQ(r.prizeTokens, (r.winnerIndex == 0 ? 7 : 5) * c.factor) << what;
            // Runs on past the finish so that the prize is laid out and a second payment would
            // show up as another group.
            level.RunFor(1.2);
            EXPECT_EQ(ContestLevel::PrizeGroups(contest), 1) << what << ": paid once";
        }
}

TEST(ContestSettling, TheFightPlaysEachOfItsThreeChoreographies) {
    std::set<int> seen;
    // Ends as soon as three different values have been seen, or after 30 seeds. The choreography
    // is drawn by the start, so no fight has to be played out.
    for (uint64_t seed = 1; seed <= 30 && seen.size() < 3; ++seed) {
        ContestLevel level(seed);
        auto& fight = level.Contest<WomanFightChallengeEntity>("Challenges/WomanFight/WomanFightChallenge");
        fight.StartChallenge(level.host);
        seen.insert(fight.Choreography());
    }
    // Comparing the whole set also catches a number outside 1 to 3, which a check of its size
    // would let through.
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

TEST(ContestSettling, ThePullEndsWithTheWinnerOnTheLineTheLoserAUnitShortAndTheirPoses) {
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        ContestLevel level(seed);
        auto& pull = level.Contest<StrongManChallengeEntity>("Challenges/StrongMan/StrongManChallenge");
        pull.StartChallenge(level.host);
        const Platform::Transform& finish = *pull.GetTransform().Find("Props/Finish");
        const float goal = finish.Position().x;
        // The table above has the pull settle 1 s after PullSeconds, so this point lies a quarter
        // of a second before the finish.
        level.RunFor(pull.PullSeconds() + 0.75);  // both men have arrived; the props have not sunk yet
        EXPECT_GE(pull.PullSeconds(), 3.0f);
        EXPECT_LE(pull.PullSeconds(), 5.0f);
        // The winner is known only once the contest has settled. A contest that never settles
        // gives -1, and the assertion below stops the test before that is used as an index into
        // men.
        const int w = level.RunUntilFinished(pull) >= 0 ? pull.Record().winnerIndex : -1;
        ASSERT_GE(w, 0);
        const Platform::Transform* men[] = {pull.GetTransform().Find("Props/Men/Man_0"), pull.GetTransform().Find("Props/Men/Man_1")};
        EXPECT_NEAR(men[w]->Position().x, goal, 1e-3f) << seed;
        // With two men, 1 - w is the loser, who stands one unit before the line along x.
        EXPECT_NEAR(men[1 - w]->Position().x, goal - 1, 1e-3f) << seed;
        // The animator's state is 2 for the winner's pose and 3 for the loser's.
        EXPECT_EQ(men[w]->GetComponent<Platform::Animator>()->GetInteger("state"), 2);
        EXPECT_EQ(men[1 - w]->GetComponent<Platform::Animator>()->GetInteger("state"), 3);
        level.RunFor(1.2);
        // The props are switched off, not destroyed: they can still be found by their path.
        EXPECT_FALSE(pull.GetTransform().Find("Props")->GetGameObject().ActiveSelf()) << "the props sank and went";
    }
}

// The mood compares the bet on lens 0 with twice the sum of both bets. With 4 and 30 the doubled
// pot is 68, of which 4 is about 6 %, hence sad; and since lens 1 holds more, no lucky draw can
// replace it.
TEST(DrinkingContest, AlwaysPaysLensZeroTheBareBetWithTheMoodWeighedAgainstTwiceThePot) {
    // bets on 0 and 1 → the mood without the lucky draw; the draw happens only when lens 0
    // holds the most bets (or ties first).
    const struct {
        int bet0, bet1;
        ChallengeResultType mood;
        bool luckyPossible;
    } cases[] = {
        {10, 0, ChallengeResultType::Normal, true},   // pot 20: 10 is half of it
        {0, 10, ChallengeResultType::Sad, false},     // lens 1 is lost
        {10, 10, ChallengeResultType::Sad, true},     // pot 40: 10 is a quarter
        {30, 2, ChallengeResultType::Normal, true},   // pot 64: 30 is under three quarters
        {4, 30, ChallengeResultType::Sad, false},
    };
    for (const auto& c : cases)
        for (uint64_t seed = 1; seed <= 4; ++seed) {
            ContestLevel level(seed);
            auto& drinks = level.Contest<BeverageChallenge>("Challenges/Beverage/BeverageChallenge");
            ContestLevel::Bet(drinks, 0, c.bet0);
            ContestLevel::Bet(drinks, 1, c.bet1);
            drinks.StartChallenge(level.host);
            const double took = level.RunUntilFinished(drinks);
            const ChallengeRecord r = drinks.Record();
            const std::string what = std::to_string(c.bet0) + "/" + std::to_string(c.bet1) + " seed " + std::to_string(seed);
            // The drinking time varies with the seed, so the finish is checked against a window of
            // 3.75 to 4.75 s, widened by a frame or two for stepping.
            EXPECT_GE(took, 3.75 - ContestLevel::Frame) << what;
            EXPECT_LE(took, 4.75 + 2 * ContestLevel::Frame) << what;
            EXPECT_EQ(r.winnerIndex, 0) << what;
            // No multiplier: 30 tokens on lens 0 pay 30, and a bet of 0 pays nothing even though
            // lens 0 wins.
            EXPECT_EQ(r.prizeTokens, c.bet0) << what;
            // An assertion and not an expectation, because the next check dereferences the mood.
            ASSERT_TRUE(r.mood.has_value());
            // Lucky is accepted where it can be drawn but not demanded, since the draw depends on
            // the seed.
            EXPECT_TRUE(*r.mood == c.mood || (c.luckyPossible && *r.mood == ChallengeResultType::Lucky))
                << what << ": mood " << static_cast<int>(*r.mood);
            level.RunFor(3.0);  // drinker 1 finishes too: nothing more happens
            // Without a bet on lens 0 there is no prize, so no group may be laid out at all.
            EXPECT_EQ(ContestLevel::PrizeGroups(drinks), c.bet0 > 0 ? 1 : 0) << what;
        }
}

TEST(EatingContest, TheFirstKidToFinishWinsTheBareBetOnceEvenWhenTheOtherFinishesRightAfter) {
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        ContestLevel level(seed);
        auto& eating = level.Contest<SausageChallenge>("Challenges/Sausage/SausageChallenge");
        ContestLevel::Bet(eating, 0, 10);
        ContestLevel::Bet(eating, 1, 6);
        SausageKidEntity* kids[] = {eating.GetTransform().Find("Stage/Kids/Kid_0")->GetComponent<SausageKidEntity>(),
                                    eating.GetTransform().Find("Stage/Kids/Kid_1")->GetComponent<SausageKidEntity>()};
        int first = -1;
        // The test listens to both kids itself to learn who finished first, independently of the
        // challenge's record. The index is captured by value because the loop variable changes,
        // while first is shared by both callbacks.
        for (int i = 0; i < 2; ++i)
            kids[i]->OnFinished().Add([&first, i](SausageKidEntity&) {
                // Later finishes leave the value alone, including the one forced further down.
                if (first < 0) first = i;
            });
        eating.StartChallenge(level.host);
        while (first < 0 && level.Now() < 30) level.RunFor(ContestLevel::Frame);
        ASSERT_GE(first, 0) << "seed " << seed << ": nobody finished eating";
        // The kid the challenge drew to win has to be the one that really empties its plate first,
        // or the show would contradict the draw.
        EXPECT_EQ(first, eating.DrawnIndex()) << "the sped-up kid eats up first, seed " << seed;
        // The other kid gobbles the rest of its plate before the prize is out.
        SausageKidEntity& other = *kids[1 - first];
        while (other.HotDogsLeft() > 0) other.OnTake();
        // Takes and bite are called by hand, with no frame in between, so that the second finish
        // falls after the first one and before the contest settles.
        other.OnBite();
        level.RunUntilFinished(eating);
        level.RunFor(1.5);
        const ChallengeRecord r = eating.Record();
        EXPECT_EQ(r.winnerIndex, first) << seed;
        // The bets differ, so a prize of 10 or 6 also tells which kid was paid.
        EXPECT_EQ(r.prizeTokens, first == 0 ? 10 : 6) << "bet × 1, seed " << seed;
        EXPECT_EQ(ContestLevel::PrizeGroups(eating), 1) << "paid once, seed " << seed;
    }
}

TEST(ChessContest, TheBoardShowsAnEndingOfTheWinnersColourAndTheLosersPiecesTurnAway) {
    std::set<int> endings;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        ContestLevel level(seed);
        auto& chess = level.Contest<ChessChallengeEntity>("Challenges/Chess/ChessChallenge");
        ContestLevel::Bet(chess, 0, 3);
        ContestLevel::Bet(chess, 1, 3);
        // One knight of each colour stands for all pieces of that colour.
        Platform::Transform& whiteKnight = *chess.GetTransform().Find("Board/Pieces/WhiteKnight");
        Platform::Transform& blackKnight = *chess.GetTransform().Find("Board/Pieces/BlackKnight");
        // Copied before the start, because the turn is measured later as an angle from these
        // rotations.
        const Platform::Quaternion whiteBefore = whiteKnight.LocalRotation(), blackBefore = blackKnight.LocalRotation();
        chess.StartChallenge(level.host);
        const int ending = chess.Ending();
        endings.insert(ending);
        EXPECT_EQ(chess.GetTransform().Find("Board")->GetComponent<Platform::Animator>()->GetInteger("state"), ending);
        // This is 4.3 s after the start, while the contest settles at about 4.7 s. The record has
        // no winner to offer yet, so w below comes from the ending shown on the board.
        level.RunFor(2.2 + 0.5 + 1.6);  // the ending, then the loser's pieces turn
        const int w = ChessChallengeEntity::WhiteWinsEnding(ending) ? 0 : 1;
        const float whiteTurn = Platform::Math::Angle(whiteBefore, whiteKnight.LocalRotation());
        const float blackTurn = Platform::Math::Angle(blackBefore, blackKnight.LocalRotation());
        // The loser's knight must have turned a quarter circle, within a degree.
        EXPECT_NEAR(w == 0 ? blackTurn : whiteTurn, 90.0f, 1.0f) << "seed " << seed;
        // The winner's knight must not have moved, so the tolerance is far tighter here.
        EXPECT_NEAR(w == 0 ? whiteTurn : blackTurn, 0.0f, 1e-3f) << "seed " << seed;
        ASSERT_GE(level.RunUntilFinished(chess), 0);
        EXPECT_EQ(chess.Record().winnerIndex, w) << "ending " << ending << " shows the winner, seed " << seed;
        // Both lenses hold 3 tokens, so the prize is 3 × 3 = 9 whichever colour wins.
        EXPECT_EQ(chess.Record().prizeTokens, 9);
    }
    // The 24 seeds together must bring up each of the four endings.
    EXPECT_EQ(endings, (std::set<int>{1, 2, 3, 4}));
    for (const int winner : {0, 1}) {
        // The range is half open: first belongs to it, end does not. Both functions have to agree,
        // since one gives the endings for a winner and the other names the winner of an ending.
        const auto range = ChessChallengeEntity::EndingsWonBy(winner);
        for (int s = range.first; s < range.end; ++s) EXPECT_EQ(ChessChallengeEntity::WhiteWinsEnding(s), winner == 0) << s;
    }
}

TEST(BasketballContest, TheHoopSinksAfterThePrizeAndTheWinnersBallFindsTheRim) {
    ContestLevel level(3);
    auto& hoops = level.Contest<BasketballChallengeEntity>("Challenges/Basketball/BasketballChallenge");
    Platform::Transform& hoop = *hoops.GetTransform().Find("Hoop");
    // The rim's place is copied before the start, because the hoop sinks later and would take the
    // rim with it.
    const Vector3 rim = hoops.GetTransform().Find("Hoop/Rim")->Position();
    Platform::Transform* balls[] = {hoops.GetTransform().Find("Shooters/Shooter_0/Body/ArmR/Ball"),
                                    hoops.GetTransform().Find("Shooters/Shooter_1/Body/ArmR/Ball")};
    hoops.StartChallenge(level.host);
    level.RunFor(2.0 + ContestLevel::Frame);  // the flights have just ended
    // The value -2 stands for not settled yet and cannot be mistaken for a lens index.
    const int w = hoops.Record().finished ? hoops.Record().winnerIndex : -2;
    EXPECT_EQ(w, -2) << "not settled before 2.3 s";
    // Both distances are kept, as the winner is not known at this moment. They have to be measured
    // now, with the balls at the end of their flight and the hoop still up.
    const float d0 = Distance(balls[0]->Position(), rim), d1 = Distance(balls[1]->Position(), rim);
    level.RunUntilFinished(hoops);
    const int winner = hoops.Record().winnerIndex;
    // A ball within 0.4 units of the rim's centre counts as scored; the other one must lie further
    // away.
    EXPECT_LT(winner == 0 ? d0 : d1, 0.4f) << "the winner scores";
    EXPECT_GT(winner == 0 ? d1 : d0, 0.4f) << "the other misses";
    level.RunFor(0.8);
    // The height is local to the hoop's parent, so it does not depend on where the challenge
    // stands.
    EXPECT_NEAR(hoop.LocalPosition().y, BasketballChallengeEntity::HoopSunkHeight, 1e-3f);
}

}  // namespace
}  // namespace Velmora::Game
