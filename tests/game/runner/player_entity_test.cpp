// The runner: steering from a finger drag within the track limits, forward motion only
// through its movement direction, speed tweens timed for its speed, the chain's list
// operations and the value label.
#include "runner_scene.h"

#include "game/shared/game_values.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_driver.h"
#include "platform/physics/rigidbody.h"
#include "utils/coin_helper.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Velmora::Game {
namespace {

using RunnerTests::RunnerScene;
using Platform::Vector3;

// Two clamps act in turn. HorizontalDeltaFromFinger scales the drag and caps it at 120 either way,
// then MoveHorizontally turns that into world units and holds x inside the track. From x = 3.5 a
// drag of 40 would reach 3.5 + 1.2 = 4.7, so the runner ends on the edge at 4.0.
TEST(RunnerSteering, AFrameOfFingerDragMovesTheRunnerByTheClampedDeltaWithinTheTrack) {
    // finger delta x of one frame → x before → x after
    const struct {
        float finger, from, to;
    } cases[] = {
        {40, 0, 1.2f},      // 40 × 4 = 160, clamped to 120, × 0.01
        {-40, 0, -1.2f},
        {10, 0, 0.4f},      // 10 × 4 = 40, × 0.01
        {30, 0, 1.2f},      // exactly at the clamp
        {40, 3.5f, 4.0f},   // would pass the right edge
        {-40, -3.5f, -4.0f},
        {0, 2.0f, 2.0f},
    };
    for (const auto& c : cases) {
        // A fresh scene for each case, so that no case starts from where the one before left the
        // runner.
        RunnerScene scene;
        PlayerEntity& runner = scene.Runner({c.from, 0, 5});
        runner.MoveHorizontally(PlayerEntity::HorizontalDeltaFromFinger(c.finger));
        // Read with no step in between: steering has to show on the rigidbody as soon as the call
        // returns. The z check below holds it to moving sideways only.
        const Vector3 p = runner.Rigidbody()->Position();
        EXPECT_NEAR(p.x, c.to, 1e-5f) << "finger " << c.finger << " from " << c.from;
        EXPECT_FLOAT_EQ(p.z, 5.0f);
    }
}

// Pins the delta itself, before MoveHorizontally applies its 0.01: 12.5 × 4 = 50 is under the cap
// and passes through whole.
TEST(RunnerSteering, HandsTheControllerTheClampedFingerDelta) {
    EXPECT_FLOAT_EQ(PlayerEntity::HorizontalDeltaFromFinger(40), 120.0f);
    EXPECT_FLOAT_EQ(PlayerEntity::HorizontalDeltaFromFinger(-40), -120.0f);
    EXPECT_FLOAT_EQ(PlayerEntity::HorizontalDeltaFromFinger(12.5f), 50.0f);
}

TEST(RunnerSteering, ANarrowedTrackHoldsTheRunnerAtItsEdge) {
    RunnerScene scene;
    // The limits are shared by all scenes, so the old ones go back at the end or later tests would
    // steer on a half track. The check in between is an EXPECT, which lets the restore run even
    // when it fails; an ASSERT would return before it.
    const Platform::Vector2 saved = GameValues::PlatformMinMax;
    GameValues::PlatformMinMax = {-4, 0};
    PlayerEntity& runner = scene.Runner({-0.5f, 0, 0});
    // A delta of 120 is 1.2 units, and -0.5 + 1.2 = 0.7 lies past the narrowed right edge at 0.
    runner.MoveHorizontally(120);
    EXPECT_FLOAT_EQ(runner.Rigidbody()->Position().x, 0.0f);
    GameValues::PlatformMinMax = saved;
}

TEST(RunnerMotion, StandsStillUntilTheLevelGivesItADirection) {
    RunnerScene scene;
    PlayerEntity& runner = scene.Runner();
    // Speed alone must not move the runner; it only scales the movement direction, which is still
    // zero here.
    runner.SetSpeed(12);
    scene.app.Advance(0.5, 0.02);
    EXPECT_NEAR(runner.Transform().Position().z, 0.0f, 1e-4f);
    runner.SetMovementDirection({0, 0, 1});
    scene.app.Advance(1.0, 0.02);
    // The tolerance is a little more than one step's travel, 12 × 0.02 = 0.24, so a step more or
    // less does not fail the test.
    EXPECT_NEAR(runner.Transform().Position().z, 12.0f, 0.3f);
    EXPECT_NEAR(runner.Rigidbody()->Velocity().z, 12.0f, 1e-3f);
}

// A duration of 1 is expected to last 12 / speed seconds: 1 s at speed 12 and 0.5 s at 24. The two
// checks bracket that end, at 0.9 s and 1.02 s for the first speed, and at 0.4 s and 0.52 s for
// the second.
TEST(RunnerMotion, SpeedTweenDurationsShrinkAsTheSpeedGrows) {
    for (const float speed : {12.0f, 24.0f}) {
        RunnerScene scene;
        PlayerEntity& runner = scene.Runner();
        runner.SetSpeed(speed);
        runner.SetMovementDirection({0, 0, 1});
        runner.UpdateSpeedWithAnimation({0, 0, 0}, 1, 0);
        scene.app.Advance(12.0 / speed - 0.1, 0.02);
        EXPECT_GT(runner.MovementDirection().z, 0.0f) << "speed " << speed << ": done too early";
        scene.app.Advance(0.12, 0.02);
        EXPECT_FLOAT_EQ(runner.MovementDirection().z, 0.0f) << "speed " << speed;
    }
}

TEST(RunnerMotion, SpeedTweenWaitsThenCallsBeforeTweensFromTheValueAtTheCallAndCallsAfter) {
    RunnerScene scene;
    PlayerEntity& runner = scene.Runner();
    runner.SetSpeed(12);
    runner.SetMovementDirection({0, 0, 1});
    std::vector<std::string> calls;
    // Delay and duration are both 1, and at speed 12 the duration is one real second: the tween
    // should begin at 1 s and be over by 2 s.
    runner.UpdateSpeedWithAnimation({0, 0, 0.7f}, 1, 1, [&] { calls.push_back("before"); },
                                    [&] { calls.push_back("after"); });
    runner.SetMovementDirection({0, 0, 0.2f});  // changed during the delay
    scene.app.Advance(0.9, 0.02);
    EXPECT_TRUE(calls.empty());
    EXPECT_FLOAT_EQ(runner.MovementDirection().z, 0.2f);
    // Now 1.06 s after the call, just past the delay: the first callback has run and the tween has
    // barely begun.
    scene.app.Advance(0.16, 0.02);
    EXPECT_EQ(calls, std::vector<std::string>{"before"});
    EXPECT_GT(runner.MovementDirection().z, 0.9f);  // on its way down from 1, not up from 0.2
    // At 2.06 s both the delay and the tween are over, so the second callback must have run, once,
    // and the target is met exactly.
    scene.app.Advance(1.0, 0.02);
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "after"}));
    EXPECT_FLOAT_EQ(runner.MovementDirection().z, 0.7f);
}

TEST(RunnerMotion, StoppingAtTheFinishWithNoDurationStopsAtOnce) {
    RunnerScene scene;
    PlayerEntity& runner = scene.Runner();
    runner.SetSpeed(12);
    runner.SetMovementDirection({0, 0, 1});
    runner.UpdateSpeedWithAnimation({0, 0, 0}, 0, 0);
    // The result is looked at after one step, so a tween of no length may finish either in the
    // call or on that step.
    scene.app.Step();
    EXPECT_EQ(runner.MovementDirection(), Vector3(0, 0, 0));
}

TEST(RunnerMotion, SideTweenStartsFromWhereTheRunnerWasAtTheCall) {
    RunnerScene scene;
    PlayerEntity& runner = scene.Runner({1, 0, 3});
    runner.UpdatePositionXWithAnimation(-2.75f, 1, 1);
    // 200 × 0.01 = 2 units, which keeps x = 3 inside the right edge at 4, so no clamp blurs the
    // result.
    runner.MoveHorizontally(200);  // to x = 3 during the delay
    scene.app.Advance(1.02, 0.02);
    // Only 0.02 s into the tween: had it started from x = 3, the runner would still be well to the
    // right of 1.
    EXPECT_LT(runner.Rigidbody()->Position().x, 1.0f);  // restarted from 1, heading for -2.75
    scene.app.Advance(1.0, 0.02);
    EXPECT_NEAR(runner.Rigidbody()->Position().x, -2.75f, 1e-5f);
    EXPECT_NEAR(runner.Rigidbody()->Position().z, 3.0f, 1e-4f);
}

TEST(RunnerMotion, TheFigureRunsWhileTheRunnerMovesAndStandsWhenItStops) {
    RunnerScene scene;
    Platform::AnimatorDriver animators(scene.app);
    PlayerEntity& runner = *scene.Instantiate("Runner/RunnerFigure").GetComponent<PlayerEntity>();
    Platform::Animator& figure = *runner.Animator();
    scene.app.Advance(0.2, 0.02);
    EXPECT_EQ(figure.CurrentStateName(), "Idle");  // before the level starts
    runner.SetMovementDirection({0, 0, 1});
    scene.app.Advance(0.2, 0.02);
    EXPECT_EQ(figure.CurrentStateName(), "Run");
    // A contest: the runner punches while it slows to a stop, stands idle, then runs on.
    runner.TriggerAnimation(PlayerEntity::TriggerPunch);
    // Stopping must not cut the punch short: the figure stays in Punch with a zero direction until
    // the idle trigger is sent.
    runner.SetMovementDirection({0, 0, 0});
    scene.app.Advance(0.2, 0.02);
    EXPECT_EQ(figure.CurrentStateName(), "Punch");
    runner.TriggerAnimation(PlayerEntity::TriggerIdle);
    scene.app.Advance(0.2, 0.02);
    EXPECT_EQ(figure.CurrentStateName(), "Idle");
    runner.SetMovementDirection({0, 0, 0.02f});  // creeping is not running
    scene.app.Advance(0.2, 0.02);
    EXPECT_EQ(figure.CurrentStateName(), "Idle");
    runner.SetMovementDirection({0, 0, 1});
    scene.app.Advance(0.2, 0.02);
    EXPECT_EQ(figure.CurrentStateName(), "Run");
}

TEST(RunnerMotion, AFigureDestroyedUnderTheRunnerLeavesItRunningWithoutOne) {
    RunnerScene scene;
    Platform::AnimatorDriver animators(scene.app);
    PlayerEntity& runner = *scene.Instantiate("Runner/RunnerFigure").GetComponent<PlayerEntity>();
    ASSERT_NE(runner.Animator(), nullptr);
    runner.SetMovementDirection({0, 0, 1});
    scene.app.Advance(0.2, 0.02);
    // DestroyImmediate takes the figure away at once, so the runner has to answer null straight
    // after it instead of handing out a dead pointer.
    Platform::Object::DestroyImmediate(runner.Animator());
    EXPECT_EQ(runner.Animator(), nullptr);
    const float z = runner.Rigidbody()->Position().z;
    scene.app.Advance(0.2, 0.02);  // each step would set the running flag on the figure
    EXPECT_GT(runner.Rigidbody()->Position().z, z) << "the runner runs on";
    // Steps pass over a missing figure quietly, but asking for an animation by name is a caller's
    // mistake and throws.
    EXPECT_THROW(runner.TriggerAnimation(PlayerEntity::TriggerPunch), std::logic_error);
}

TEST(RunnerChain, AddingLaysTheChipFlatUnderTheTokenNodeKeepingItsPlace) {
    RunnerScene scene;
    PlayerEntity& runner = scene.Runner();
    // Twenty chips, because the extra turn can differ from chip to chip and a single one would say
    // little about its range.
    for (int i = 0; i < 20; ++i) {
        TokenEntity& chip = scene.Chip({1, 0.5f, 7});
        runner.AddTokenEntity(chip);
        EXPECT_EQ(chip.CurrentState(), TokenEntity::State::InPlayer);
        EXPECT_EQ(chip.GetGameObject().Layer(), 12);
        EXPECT_EQ(chip.Transform().Parent(), runner.PlayerTokensTransform());
        // World position, compared after the chip has been given a new parent: the local position
        // must have been adjusted to keep it in place.
        EXPECT_NEAR(glm::distance(chip.Transform().Position(), Vector3(1, 0.5f, 7)), 0.0f, 1e-5f);
        // The chip's own axis (local up) lies along the world's forward after the flat turn
        // of 90° about x; the extra turn about that axis is a whole number of degrees in [-45, 45).
        const Platform::Quaternion q = chip.Transform().LocalRotation();
        const Platform::Quaternion flat = Platform::Math::Euler({90, 0, 0});
        // The rotation is turn × flat, so multiplying by the inverse of flat on the right leaves
        // the extra turn alone.
        const Platform::Quaternion turn = q * glm::inverse(flat);
        const Vector3 e = Platform::Math::EulerAngles(turn);
        // Brings an angle given in 0 to 360 back to a signed one, so 330 reads as -30 and can be
        // held against the range.
        float z = e.z > 180 ? e.z - 360 : e.z;
        EXPECT_NEAR(z, std::round(z), 1e-3f);
        EXPECT_GE(std::round(z), -45.0f);
        // The range is half open and the turns are whole degrees, so 44 is the largest allowed.
        EXPECT_LE(std::round(z), 44.0f);
    }
    EXPECT_EQ(runner.TokenCount(), 20);
    EXPECT_EQ(runner.SampleCount(), 20);
}

TEST(RunnerChain, RemovingTakesOutThatChipAndLeavesTheSampleRecords) {
    RunnerScene scene;
    PlayerEntity& runner = scene.Runner();
    TokenEntity* chips[4];
    for (auto*& c : chips) {
        c = &scene.Chip();
        runner.AddTokenEntity(*c);
    }
    // Taking out a middle chip closes the gap and keeps the order: chips 0, 2, 3 remain, and index
    // 1 now gives chip 2.
    runner.RemoveTokenEntity(*chips[1]);
    ASSERT_EQ(runner.TokenCount(), 3);
    EXPECT_EQ(runner.GetTokenEntity(0), chips[0]);
    EXPECT_EQ(runner.GetTokenEntity(1), chips[2]);
    runner.RemoveTokenEntity(*chips[3]);  // the last one
    EXPECT_EQ(runner.TokenCount(), 2);
    runner.RemoveTokenEntity(*chips[3]);  // no longer in the chain
    EXPECT_EQ(runner.TokenCount(), 2);
    // Samples count additions: four chips were added, and removals leave that number alone.
    EXPECT_EQ(runner.SampleCount(), 4);
}

TEST(RunnerChain, RemovingFromAnEmptyChainOrAddingTwiceChangesNothing) {
    RunnerScene scene;
    PlayerEntity& runner = scene.Runner();
    TokenEntity& chip = scene.Chip();
    runner.RemoveTokenEntity(chip);
    EXPECT_EQ(runner.TokenCount(), 0);
    runner.AddTokenEntity(chip);
    runner.AddTokenEntity(chip);
    EXPECT_EQ(runner.TokenCount(), 1);
}

TEST(RunnerValueLabel, ShowsChainLengthTimesIncomeAndFollowsAnIncomeUpgradeAtTheNextStep) {
    RunnerScene scene;
    PlayerEntity& runner = scene.Runner();
    auto* label = runner.GetGameObject().GetTransform().Find("Value/Label")->GetGameObject().GetComponent<Platform::TextLabel>();
    scene.app.Step();
    EXPECT_EQ(label->Text(), "$0");
    for (int i = 0; i < 3; ++i) runner.AddTokenEntity(scene.Chip());
    // Adding a chip refreshes the text at once, with no step needed.
    EXPECT_EQ(label->Text(), "$3");
    // An income change does not reach the label by itself; the step below recomputes it as 3 × 5 =
    // 15.
    scene.profile.SetIncome(5);
    EXPECT_EQ(label->Text(), "$3");
    scene.app.Step();
    EXPECT_EQ(label->Text(), "$15");
    runner.DisableValueText();
    EXPECT_FALSE(label->GetGameObject().ActiveInHierarchy());
    runner.EnableValueText();
    EXPECT_TRUE(label->GetGameObject().ActiveInHierarchy());
}

// Once the chips have gone into a challenge's bet boxes the chain is empty: the label
// goes instead of floating "$0" over the runner, and comes back with the next chip.
TEST(RunnerValueLabel, AnEnabledLabelHidesWhileTheChainIsEmptyAndADisabledOneStaysHidden) {
    RunnerScene scene;
    PlayerEntity& runner = scene.Runner();
    // The parent of the label, whose own active flag is what hides and shows the text.
    Platform::GameObject& value = runner.GetGameObject().GetTransform().Find("Value")->GetGameObject();
    TokenEntity& first = scene.Chip();
    TokenEntity& second = scene.Chip();
    runner.AddTokenEntity(first);
    runner.AddTokenEntity(second);
    runner.EnableValueText();
    ASSERT_TRUE(value.ActiveSelf());

    runner.RemoveTokenEntity(second);
    EXPECT_TRUE(value.ActiveSelf()) << "one chip is still in the chain";
    runner.RemoveTokenEntity(first);
    EXPECT_FALSE(value.ActiveSelf()) << "the empty chain's label still shows";
    // A step refreshes the label, so it must apply the empty-chain rule too and not merely rewrite
    // the text.
    scene.app.Step();
    EXPECT_FALSE(value.ActiveSelf()) << "a fixed step brought the empty chain's label back";

    TokenEntity& back = scene.Chip();
    runner.AddTokenEntity(back);
    EXPECT_TRUE(value.ActiveSelf()) << "a chip came back but the label did not";

    // Being turned off outranks having chips: neither the new chip nor the step after it may show
    // the label again.
    runner.DisableValueText();
    TokenEntity& later = scene.Chip();
    runner.AddTokenEntity(later);
    scene.app.Step();
    EXPECT_FALSE(value.ActiveSelf()) << "a chip brought back a label the level had turned off";

    runner.BreakTokenChain(back);  // knocks off the whole chain from its first chip
    ASSERT_EQ(runner.TokenCount(), 0);
    // Enabling only permits the label; with no chips in the chain it stays hidden.
    runner.EnableValueText();
    EXPECT_FALSE(value.ActiveSelf()) << "turned on over an empty chain";
}

TEST(RunnerValueLabel, TheProductIsTakenIn64Bits) {
    RunnerScene scene;
    PlayerEntity& runner = scene.Runner();
    for (int i = 0; i < 3; ++i) runner.AddTokenEntity(scene.Chip());
    // The income fits in 32 signed bits but three times it, 6,000,000,000, does not, as the limit
    // is 2,147,483,647. A 32-bit product would overflow before it was turned into text.
    scene.profile.SetIncome(2'000'000'000);
    runner.UpdateValueText();
    auto* label = runner.GetGameObject().GetTransform().Find("Value/Label")->GetGameObject().GetComponent<Platform::TextLabel>();
    // The expected text comes from the same coin formatter, so the test pins the product and not
    // how large amounts are written.
    EXPECT_EQ(label->Text(), Utils::CoinHelper::ToCoinString(6'000'000'000LL));
}

}  // namespace
}  // namespace Velmora::Game
