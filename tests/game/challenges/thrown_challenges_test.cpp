// The dice and coin flip challenges in their real compositions: the runner stops, the
// throw, the rest check every 0.1 s, the outcome read from how the bodies lie, the payout,
// the board sinking, the emoji and the runner's restart, and the time limit for bodies that
// never settle.
#include <gtest/gtest.h>

#include "chance_table_scene.h"
#include "game/challenges/coin_entity.h"
#include "game/challenges/coin_flip_challenge_entity.h"
#include "game/challenges/dice_challenge_entity.h"
#include "game/challenges/dice_entity.h"
#include "game/runner/player_entity.h"
#include "platform/physics/collider.h"

using namespace Velmora;
using namespace Velmora::Game;
using Velmora::Game::ChanceTableTests::ChanceTableScene;
using Platform::Vector3;

namespace {

constexpr const char* DicePath = "Challenges/DiceChallenge";
constexpr const char* CoinPath = "Challenges/CoinFlipChallenge";

// The pose of a die that shows `face` on top (0: resting on an edge).
Vector3 DiePoseShowing(int face) {
    // The pose is looked up through DiceNumberOf itself, so it follows the die's own table of
    // rotations. A face that no rotation shows falls through to the 45 degree edge pose, just as 0
    // does.
    for (const Vector3& euler : DiceEntity::Rotations)
        if (DiceEntity::DiceNumberOf(Platform::Math::Euler(euler)) == face) return euler;
    return {45, 0, 0};
}

// Lets the throw happen, then lays `body` at rest in `euler` on its board, as if it had landed so.
void LandAs(ChanceTableScene& scene, Platform::Rigidbody& body, const Vector3& localPosition, const Vector3& euler) {
    // The position is local to the body's parent. Both velocities are cleared before the step, or
    // the body would carry on with its throw, and Sleep comes last so that the body is at rest in
    // the pose the step has just taken in.
    body.GetTransform().SetLocalPosition(localPosition);
    body.GetTransform().SetLocalEulerAngles(euler);
    body.SetVelocity({0, 0, 0});
    body.SetAngularVelocity({0, 0, 0});
    scene.app.Step();  // the world takes the new pose
    body.Sleep();
}

}  // namespace

// A die on its edge counts as 0 and still takes part in the sum: 0 + 5 is odd and pays lens 0,
// while 0 + 0 is even and pays lens 1.
TEST(DiceChallengeOutcome, AnOddTotalPaysLensZeroAndAnEvenTotalLensOne) {
    const struct {
        int a, b, winner;
    } cases[] = {{3, 4, 0}, {2, 6, 1}, {0, 5, 0}, {0, 4, 1}, {1, 1, 1}, {6, 5, 0}, {0, 0, 1}};
    for (const auto& c : cases) {
        ChanceTableScene scene(31);
        DiceChallengeEntity& dice = scene.Challenge<DiceChallengeEntity>(DicePath);
        // The stakes differ so that the prize shows which lens was paid: 3 * 2 = 6 for lens 0, 5 *
        // 2 = 10 for lens 1.
        ChanceTableScene::Bet(dice, 0, 3);
        ChanceTableScene::Bet(dice, 1, 5);
        dice.StartChallenge(scene.host);
        scene.app.Step();  // the throw
        ASSERT_TRUE(dice.IsChecking());
        LandAs(scene, *dice.DiceEntities()[0]->Body(), {-1, 0.5f, 0}, DiePoseShowing(c.a));
        LandAs(scene, *dice.DiceEntities()[1]->Body(), {1, 0.5f, 0}, DiePoseShowing(c.b));
        // One second leaves room for several rest checks but ends well before the six second
        // limit, so the result has to come from the dice being at rest.
        scene.RunUntil([&] { return dice.Record().finished; }, 1.0);
        const ChallengeRecord r = dice.Record();
        ASSERT_TRUE(r.finished) << c.a << " + " << c.b;
        // The numbers are checked as well as the winner, because a misread die could still give
        // the right parity.
        EXPECT_EQ(dice.DiceEntities()[0]->GetDiceNumber(), c.a);
        EXPECT_EQ(dice.DiceEntities()[1]->GetDiceNumber(), c.b);
        EXPECT_EQ(r.winnerIndex, c.winner) << c.a << " + " << c.b;
        EXPECT_EQ(r.prizeTokens, (c.winner == 0 ? 3 : 5) * 2) << c.a << " + " << c.b;
        EXPECT_FALSE(dice.IsChecking());
    }
}

// Being tilted past the vertical is not enough for lens 1. At 140 degrees the coin's up axis
// already points down (cos 140 is about -0.77), yet lens 0 wins; the two cases for lens 1 are
// turned over fully, and one of them also has a 40 degree yaw that must not matter.
TEST(CoinFlipOutcome, TheSideThatEndsUpIsTheWinningLens) {
    const struct {
        Vector3 euler;
        int winner;
    } cases[] = {{{0, 0, 0}, 0}, {{180, 0, 0}, 1}, {{0, 40, 180}, 1}, {{40, 0, 0}, 0}, {{140, 0, 0}, 0}};
    for (const auto& c : cases) {
        ChanceTableScene scene(32);
        CoinFlipChallengeEntity& flip = scene.Challenge<CoinFlipChallengeEntity>(CoinPath);
        // Unequal stakes again tell the two payouts apart: 8 tokens for lens 0 and 14 for lens 1.
        ChanceTableScene::Bet(flip, 0, 4);
        ChanceTableScene::Bet(flip, 1, 7);
        flip.StartChallenge(scene.host);
        scene.app.Step();
        ASSERT_TRUE(flip.IsChecking());
        LandAs(scene, *flip.Coin()->Body(), {0, 0.04f, 0}, c.euler);
        scene.RunUntil([&] { return flip.Record().finished; }, 1.0);
        const ChallengeRecord r = flip.Record();
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.winnerIndex, c.winner) << c.euler.x << ", " << c.euler.y << ", " << c.euler.z;
        EXPECT_EQ(r.prizeTokens, (c.winner == 0 ? 4 : 7) * 2);
    }
}

// Both thrown challenges run the same course; each case names the parts that differ.
struct ThrownCase {
    const char* path;
    // Places the challenge and hands it back as its base type. The other accessors cast that base
    // down again, so they may only be given a challenge placed by the same row.
    BaseChallengeEntity& (*place)(ChanceTableScene&);
    bool (*checking)(BaseChallengeEntity&);
    Platform::Transform* (*board)(BaseChallengeEntity&);
    // Builds a new vector on each call, in the same order each time; the pointers do not own the
    // bodies.
    std::vector<Platform::Rigidbody*> (*bodies)(BaseChallengeEntity&);
};

// The lambdas capture nothing, which is what lets them convert to the plain function pointers of
// ThrownCase.
const ThrownCase ThrownCases[] = {
    {DicePath, [](ChanceTableScene& s) -> BaseChallengeEntity& { return s.Challenge<DiceChallengeEntity>(DicePath); },
     [](BaseChallengeEntity& c) { return static_cast<DiceChallengeEntity&>(c).IsChecking(); },
     [](BaseChallengeEntity& c) { return static_cast<DiceChallengeEntity&>(c).DiceBoardTransform(); },
     [](BaseChallengeEntity& c) {
         std::vector<Platform::Rigidbody*> out;
         for (const auto& die : static_cast<DiceChallengeEntity&>(c).DiceEntities()) out.push_back(die->Body());
         return out;
     }},
    {CoinPath, [](ChanceTableScene& s) -> BaseChallengeEntity& { return s.Challenge<CoinFlipChallengeEntity>(CoinPath); },
     [](BaseChallengeEntity& c) { return static_cast<CoinFlipChallengeEntity&>(c).IsChecking(); },
     [](BaseChallengeEntity& c) { return static_cast<CoinFlipChallengeEntity&>(c).DiceBoardTransform(); },
     [](BaseChallengeEntity& c) {
         return std::vector<Platform::Rigidbody*>{static_cast<CoinFlipChallengeEntity&>(c).Coin()->Body()};
     }},
};

TEST(ThrownChallengeCourse, StopsTheRunnerThrowsSettlesOnceSinksTheBoardAndLetsTheRunnerGo) {
    for (const ThrownCase& k : ThrownCases) {
        SCOPED_TRACE(k.path);
        ChanceTableScene scene(41);
        PlayerEntity& runner = scene.Runner();
        // The runner needs a forward direction from the start, or neither the stop nor the restart
        // could be seen.
        runner.SetMovementDirection(Platform::Math::Forward);
        BaseChallengeEntity& challenge = k.place(scene);
        // The throw is simulated here and its winner is not fixed in advance. With 6 tokens on
        // each lens the prize is 12 whoever wins.
        ChanceTableScene::Bet(challenge, 0, 6);
        ChanceTableScene::Bet(challenge, 1, 6);
        Platform::Transform& board = *k.board(challenge);
        const Vector3 boardStart = board.LocalPosition();

        challenge.StartChallenge(scene.host);
        EXPECT_EQ(challenge.Mediator(), &scene.host);
        scene.RunFor(0.25);
        for (Platform::Rigidbody* body : k.bodies(challenge)) EXPECT_GT(body->Velocity().y, 5.0f) << "thrown up";
        EXPECT_TRUE(k.checking(challenge));
        // A quarter of a second in, the runner is still moving forward: the stop is gradual, and
        // is complete by the check after the next second.
        EXPECT_GT(runner.MovementDirection().z, 0.0f);
        scene.RunFor(1.0);
        EXPECT_NEAR(glm::length(runner.MovementDirection()), 0.0f, 1e-4f) << "the runner stops within 1.25 s";
        EXPECT_EQ(runner.CurrentState(), PlayerEntity::State::Playing) << "steering stays free";

        // Ten seconds is more than the six second limit, so the result is due in this window even
        // if a body keeps moving.
        const double settle = scene.RunUntil([&] { return challenge.Record().finished; }, 10.0);
        ASSERT_TRUE(challenge.Record().finished) << "nothing settled within " << settle << " s";
        EXPECT_FALSE(k.checking(challenge)) << "the rest check ends with the result";
        // A copy, kept to compare with the record after the level has run on.
        const ChallengeRecord settled = challenge.Record();
        EXPECT_EQ(settled.prizeTokens, 12);
        EXPECT_EQ(ChanceTableScene::PrizeGroups(challenge), 1);
        EXPECT_EQ(challenge.EmojiHolderTransform()->ChildCount(), 0) << "the emoji waits 0.1 s";
        // Positions are kept in the board's space, where a body that sinks together with the board
        // does not move at all.
        std::vector<Vector3> onBoard;
        for (Platform::Rigidbody* body : k.bodies(challenge))
            onBoard.push_back(board.InverseTransformPoint(body->GetTransform().Position()));

        scene.RunFor(0.125);
        EXPECT_EQ(challenge.EmojiHolderTransform()->ChildCount(), 1);
        // In-back first rises a little before it sinks.
        scene.RunFor(0.25);
        EXPECT_GT(board.LocalPosition().y, boardStart.y);
        // The runner is caught partway through speeding up, 0.375 s after the result; a restart in
        // one jump would fail the upper bound.
        EXPECT_GT(runner.MovementDirection().z, 0.2f);
        EXPECT_LT(runner.MovementDirection().z, 0.9f);
        // By now 0.875 s have passed since the result and the board has reached its final depth.
        // Only its height may have changed.
        scene.RunFor(0.5);
        EXPECT_NEAR(board.LocalPosition().y, -3.0f, 1e-4f);
        EXPECT_NEAR(board.LocalPosition().x, boardStart.x, 1e-5f);
        EXPECT_NEAR(board.LocalPosition().z, boardStart.z, 1e-5f);
        // The bodies rode down with the board as they lay, and its tall walls no longer
        // stand in the runner's way.
        for (size_t i = 0; i < onBoard.size(); ++i) {
            const Vector3 now = board.InverseTransformPoint(k.bodies(challenge)[i]->GetTransform().Position());
            EXPECT_LT(glm::length(now - onBoard[i]), 1e-3f) << "body " << i;
        }
        std::vector<Platform::Collider*> colliders;
        // A collider passes if it is disabled or is a trigger, since neither blocks a body.
        // Checking all those gathered under the board covers its walls too.
        board.GetComponentsInChildren(colliders, true);
        for (Platform::Collider* collider : colliders)
            EXPECT_FALSE(collider->Enabled() && !collider->IsTrigger()) << collider->GetGameObject().Name() << " still solid";

        // Settled once: nothing more is paid however long the level runs.
        scene.RunFor(5.0);
        EXPECT_NEAR(runner.MovementDirection().z, 1.0f, 1e-4f) << "back to full speed";
        EXPECT_NEAR(challenge.PrizeHolderTransform()->LocalPosition().y, 0.0f, 1e-3f) << "the prize has come down";
        EXPECT_EQ(ChanceTableScene::PrizeGroups(challenge), 1);
        EXPECT_EQ(challenge.EmojiHolderTransform()->ChildCount(), 1);
        EXPECT_EQ(challenge.Record().winnerIndex, settled.winnerIndex);
    }
}

TEST(ThrownChallengeCourse, BodiesThatNeverSettleAreReadAsTheyLieAfterSixSecondsOfGameTime) {
    for (const ThrownCase& k : ThrownCases) {
        SCOPED_TRACE(k.path);
        ChanceTableScene scene(43);
        BaseChallengeEntity& challenge = k.place(scene);
        challenge.StartChallenge(scene.host);
        scene.app.Step();
        // Stepping the app does not move scene.now, so the loop below adds the 0.02 s of each step
        // by hand and the time is counted from the throw.
        const double thrownAt = scene.now;
        Platform::Rigidbody& restless = *k.bodies(challenge).front();
        // A body caught jittering on a wall: it always has a little motion left.
        double finishedAfter = -1;
        // 400 steps are 8 s, enough to pass the limit at 6 s. If no result comes, finishedAfter
        // stays -1 and the assertion after the loop fails instead of the test hanging.
        for (int step = 0; step < 400 && finishedAfter < 0; ++step) {
            // The throw runs undisturbed for about two seconds. After that the sign flips on every
            // step, so the body stays near its place but is never still.
            if (step > 100) restless.SetVelocity({0, 0, step % 2 == 0 ? 0.3f : -0.3f});
            scene.app.Step();
            scene.now += 0.02;
            if (challenge.Record().finished) finishedAfter = scene.now - thrownAt;
        }
        ASSERT_GT(finishedAfter, 0) << "the level was left waiting";
        // The result may come at the limit or one step later; 1e-6 absorbs the error of adding
        // 0.02 some 300 times.
        EXPECT_GE(finishedAfter, 6.0 - 1e-6);
        EXPECT_LE(finishedAfter, 6.0 + 0.02 + 1e-6);
        EXPECT_FALSE(k.checking(challenge));
        // The body is still awake, so the result came from the time limit and not from the rest
        // check.
        EXPECT_FALSE(restless.IsSleeping());
    }
}
