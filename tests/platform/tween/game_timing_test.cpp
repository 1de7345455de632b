// The game's tween constructions, rebuilt with this API, must end when the game's
// timings say: the roulette, the marketing roulette, the claim's flying coins, the
// finish slot's wheels, and delayed calls on real time.
#include "platform/app/application.h"
#include "platform/scene/scene_system.h"
#include "platform/tween/tween_system.h"
#include "tween_test_clock.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Velmora::Platform;
using Velmora::Platform::Testing::TweenClock;
using Velmora::Platform::Testing::WithinOneFrame;

namespace {

// Plain pointers to transforms of objects that MakeTable creates in the scene; the struct owns
// nothing. The parenting matters: inside and pivot are children of table, and ball is a child of
// pivot, so moving the table takes all the parts along and turning the pivot swings the ball.
struct RouletteTable {
    Transform* table;   // sinks at the end
    Transform* inside;  // the turning wheel
    Transform* pivot;   // carries the ball around
    Transform* ball;
};

RouletteTable MakeTable(GameObject& parent, int k) {
    GameObject& table = GameObject::Create(parent.GetTransform(), "Roulette" + std::to_string(k));
    // Table k stands at x = 2k, height 1. The sinking checks depend on that height: a relative
    // move by -8 must end at 1 - 8 = -7.
    table.GetTransform().SetLocalPosition({2.0f * static_cast<float>(k), 1, 5});
    GameObject& inside = GameObject::Create(table.GetTransform(), "Inside");
    GameObject& pivot = GameObject::Create(table.GetTransform(), "BallPivot");
    GameObject& ball = GameObject::Create(pivot.GetTransform(), "Ball");
    // The ball sits 4.5 off the pivot's axis, so a turn of the pivot carries it round in a circle.
    // Later moves of the ball are in the pivot's space too, so they don't disturb the angle it has
    // reached.
    ball.GetTransform().SetLocalPosition({4.5f, 0.3f, 0});
    return {&table.GetTransform(), &inside.GetTransform(), &pivot.GetTransform(), &ball.GetTransform()};
}

// Multiplies before the integer division to keep the fraction's loss below one degree: pocket 13
// gives 4680 / 16 = 292, so 1746 in all. Dividing first would give 22 per pocket and 286.
int BallAngle(int pocket) { return 1454 + (pocket * 360) / 16; }

// Compares orientations, so whole turns drop out: 1440 degrees is the same as 0, and -1746 the
// same as 54.
float YawDifference(const Quaternion& actual, const Vector3& euler) { return Math::Angle(actual, Math::Euler(euler)); }

}  // namespace

TEST(GameTweenTimings, RouletteSequenceCompletesAt4_75Seconds) {
    SceneSystem scenes;
    TweenSystem tweens;
    TweenClock clock{tweens};
    GameObject& challenge = GameObject::Create(scenes.ActiveScene(), "RouletteChallenge");
    RouletteTable r = MakeTable(challenge, 0);
    const int pocket = 13;
    // This end is absolute, so it repeats the table's own x and z to let the height alone change.
    const Vector3 sunk{r.table->LocalPosition().x, -8.0f, r.table->LocalPosition().z};

    int finished = 0;
    double finishedAt = -1;
    // The joined pivot turn runs beside the wheel's and adds no time: 0.25 + 3 + 0.5 + 0.25 + 0.75
    // = 4.75 s.
    tweens.Sequence(NoTarget)
        .SetTarget(challenge)
        .AppendInterval(0.25f)
        .Append(tweens.RotateLocal(*r.inside, {0, 1440, 0}, 3, RotateMode::FullAngle).SetEase(Ease::InOutCirc))
        .Join(tweens.RotateLocal(*r.pivot, {0, -static_cast<float>(BallAngle(pocket)), 0}, 3, RotateMode::FullAngle)
                  .SetEase(Ease::InOutCirc))
        .Append(tweens.MoveLocal(*r.ball, {3.9f, -0.25f, 0}, 0.5f).SetEase(Ease::OutBounce))
        .AppendInterval(0.25f)
        .Append(tweens.MoveLocal(*r.table, sunk, 0.75f).SetEase(Ease::InBack))
        .OnComplete([&] {
            ++finished;
            finishedAt = clock.now;
        });

    // Runs on past 4.75 s so that a second completion would show up in the count.
    clock.Run(6);
    EXPECT_EQ(finished, 1);
    // The callback can fire only during an update, so its time is known no finer than one frame.
    EXPECT_TRUE(WithinOneFrame(finishedAt, 4.75, clock.dt)) << finishedAt;
    EXPECT_LT(YawDifference(r.inside->LocalRotation(), {0, 1440, 0}), 0.05f);
    EXPECT_LT(YawDifference(r.pivot->LocalRotation(), {0, -static_cast<float>(BallAngle(pocket)), 0}), 0.05f);
    EXPECT_NEAR(glm::length(r.ball->LocalPosition() - Vector3{3.9f, -0.25f, 0}), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(r.table->LocalPosition() - sunk), 0.0f, 1e-4f);
}

TEST(GameTweenTimings, MarketingRouletteShowsThreeMoodsAndCompletesAt13_5Seconds) {
    SceneSystem scenes;
    TweenSystem tweens;
    TweenClock clock{tweens};
    GameObject& challenge = GameObject::Create(scenes.ActiveScene(), "MarketingRoulette");
    const int colour = 1;
    const int pockets[4] = {colour + 12, colour + 10, colour + 14, colour + 8};
    std::vector<RouletteTable> tables;
    for (int k = 0; k < 4; ++k) tables.push_back(MakeTable(challenge, k));

    std::vector<double> moods;
    double finishedAt = -1;
    // The sequence is kept in a variable because the loop below goes on appending to it. No update
    // may come before it is finished, as a sequence refuses new items once it plays.
    Sequence seq = tweens.Sequence(NoTarget).SetTarget(challenge).AppendInterval(0.25f);
    // Each table adds 2 + 0.5 + 0.75 = 3.25 s after the opening 0.25 s, so they end at 3.5, 6.75,
    // 10 and 13.25 s. The sinking move is relative, so one offset serves all four tables although
    // they stand at different x.
    for (int k = 0; k < 4; ++k) {
        const RouletteTable& r = tables[static_cast<size_t>(k)];
        seq.Append(tweens.RotateLocal(*r.inside, {0, 1440, 0}, 2, RotateMode::FullAngle).SetEase(Ease::InOutCirc))
            .Join(tweens.RotateLocal(*r.pivot, {0, -static_cast<float>(BallAngle(pockets[k])), 0}, 2,
                                     RotateMode::FullAngle)
                      .SetEase(Ease::InOutCirc))
            .Append(tweens.MoveLocal(*r.ball, {3.9f, -0.25f, 0}, 0.5f).SetEase(Ease::OutBounce))
            .Append(tweens.MoveLocal(*r.table, {0, -8, 0}, 0.75f).SetRelative().SetEase(Ease::InBack));
        // The last table gets no mood callback; its end is followed by the closing interval, which
        // brings the total to 13.25 + 0.25 = 13.5 s. The lambda holds references to moods and
        // clock, both of which outlive the loop.
        if (k < 3) seq.AppendCallback([&] { moods.push_back(clock.now); });
    }
    seq.AppendInterval(0.25f).OnComplete([&] { finishedAt = clock.now; });

    clock.Run(15);
    // Stops the test here on a wrong count, because the loop below indexes three entries.
    ASSERT_EQ(moods.size(), 3u);
    const double expectedMoods[] = {3.5, 6.75, 10.0};
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(WithinOneFrame(moods[i], expectedMoods[i], clock.dt)) << i << ": " << moods[i];
    EXPECT_TRUE(WithinOneFrame(finishedAt, 13.5, clock.dt)) << finishedAt;
    for (int k = 0; k < 4; ++k)  // each table sank by 8 from where it stood
        EXPECT_NEAR(tables[static_cast<size_t>(k)].table->LocalPosition().y, 1.0f - 8.0f, 1e-4f) << k;
}

TEST(GameTweenTimings, ClaimCoinsCompleteAfterOneAnd31Over32SecondsFor32Coins) {
    Application app;
    // Built on the application, the tweens move on with app.Advance, so this test needs no
    // TweenClock and reads its times from the application's clock.
    TweenSystem tweens(app);
    Scene& scene = app.Scenes().ActiveScene();
    GameObject& effect = GameObject::Create(scene, "CoinAnimation");
    const Vector3 counter{100, 200, 0};
    const int amount = 32;
    const int max = 640;
    // Sized once and never resized: each coin's getter and setter keep a pointer to an element,
    // which a reallocation would leave dangling.
    std::vector<Color> alphas(amount, Color::White().WithAlpha(0));
    std::vector<int> counterValues;
    int completions = 0;
    double completedAt = -1;
    int copiesAliveAtCompletion = -1;
    // These references can still be asked whether their object is alive after it has been
    // destroyed, which a plain pointer cannot.
    std::vector<Ref<GameObject>> copies;

    for (int i = 0; i < amount; ++i) {
        GameObject& copy = GameObject::Create(effect.GetTransform(), "Coin");
        copies.emplace_back(copy);
        Color* alpha = &alphas[static_cast<size_t>(i)];
        auto get = [alpha] { return *alpha; };
        auto set = [alpha](const Color& c) { *alpha = c; };
        // Coin i brings the counter to (i + 1) / 32 of 640, so the steps are 20, 40 and so on up
        // to exactly 640 for the last coin.
        const float t = Math::Clamp01(static_cast<float>(i + 1) / amount);
        // One sequence per coin. The delay on its first fade staggers the coins by 1/32 s, so coin
        // i ends at i/32 + 0.25 + 0.5 + 0.25 s, and the last one at 1 + 31/32 s.
        tweens.Sequence(NoTarget)
            .SetTarget(effect)
            .Append(tweens.Fade(get, set, 1, 0.25f, NoTarget).SetDelay(static_cast<float>(i) / amount))
            .Append(tweens.Move(copy.GetTransform(), counter, 0.5f))
            .AppendCallback([&, t] { counterValues.push_back(Math::RoundToInt(Math::Lerp(0, max, t))); })
            .Append(tweens.Fade(get, set, 0, 0.25f, NoTarget))
            .OnComplete([&, i, c = &copy] {
                Object::Destroy(c);
                // Coins finish in the order of their delays, so the last index stands for the
                // whole effect. Both i and c are captured by value, since the loop's variables are
                // gone when this runs.
                if (i + 1 == amount) {
                    ++completions;
                    completedAt = app.GetClock().TimeAsDouble();
                    copiesAliveAtCompletion = 0;
                    for (auto& r : copies) copiesAliveAtCompletion += r.Alive() ? 1 : 0;
                }
            });
    }

    app.Advance(3.0);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(WithinOneFrame(completedAt, 1.0 + 31.0 / 32.0, 1.0 / 60.0)) << completedAt;
    ASSERT_EQ(counterValues.size(), static_cast<size_t>(amount));
    // Strictly rising values also show that the coins arrived in order, one callback each.
    for (size_t i = 1; i < counterValues.size(); ++i) EXPECT_GT(counterValues[i], counterValues[i - 1]) << i;
    EXPECT_EQ(counterValues.back(), max);
    // Destruction is deferred to the end of the frame, so only the last coin remained then.
    EXPECT_EQ(copiesAliveAtCompletion, 1);
    for (auto& r : copies) EXPECT_FALSE(r.Alive());
    for (const Color& c : alphas) EXPECT_FLOAT_EQ(c.a, 0.0f);
}

TEST(GameTweenTimings, SlotWheelsStopAtTwoThreeAndFourSecondsAndReportOnce) {
    SceneSystem scenes;
    TweenSystem tweens;
    TweenClock clock{tweens};
    GameObject& machine = GameObject::Create(scenes.ActiveScene(), "FinishBlock");
    std::vector<Transform*> wheels;
    for (int w = 0; w < 3; ++w) wheels.push_back(&GameObject::Create(machine.GetTransform(), "Wheel").GetTransform());
    const int stops[3] = {4, 9, 11};
    double stoppedAt[3] = {-1, -1, -1};
    int reported = 0;

    for (int w = 0; w < 3; ++w) {
        Transform& wheel = *wheels[static_cast<size_t>(w)];
        // Five whole turns plus 30 degrees per stop: stop 4 turns by 1920 degrees and comes to
        // rest at 120.
        const Vector3 end = wheel.LocalEulerAngles() + Vector3{1800.0f + 30.0f * static_cast<float>(stops[w]), 0, 0};
        // The ease is set on the sequence, not on the rotation inside it, so it warps the timeline
        // while the inner tween keeps its default ease. The length stays w + 2 seconds either way.
        tweens.Sequence(NoTarget)
            .SetTarget(machine)
            .Append(tweens.RotateLocal(wheel, end, static_cast<float>(w + 2), RotateMode::FullAngle))
            .SetEase(Ease::OutCirc)
            .OnComplete([&, w] {
                stoppedAt[w] = clock.now;
                // The last wheel has the longest turn, so its end alone reports for the machine.
                if (w == 2) ++reported;
            });
    }

    clock.Run(6);
    for (int w = 0; w < 3; ++w) {
        EXPECT_TRUE(WithinOneFrame(stoppedAt[w], w + 2.0, clock.dt)) << w << ": " << stoppedAt[w];
        // The five whole turns leave no trace in an orientation, so the stop's own angle is all
        // that is expected.
        const Quaternion expected = Math::AngleAxis(30.0f * static_cast<float>(stops[w]), Math::Right);
        EXPECT_LT(Math::Angle(wheels[static_cast<size_t>(w)]->LocalRotation(), expected), 0.05f) << w;
    }
    EXPECT_EQ(reported, 1);
}

TEST(GameTweenTimings, DelayedCallCountsRealTimeWhileTweensCountScaledTime) {
    Application app;
    TweenSystem tweens(app);
    // At a tenth of normal speed the two clocks drift apart quickly: 1.25 s of real time is 0.125
    // s of scaled time.
    app.GetClock().SetTimeScale(0.1f);
    bool called = false;
    bool tweenDone = false;
    bool realTimeTweenDone = false;
    float value = 0;
    tweens.DelayedCall(1.25f, [&] { called = true; }, NoTarget);
    tweens.Float(0, 1, 1.25f, [&](float v) { value = v; }, NoTarget).SetEase(Ease::Linear).OnComplete([&] { tweenDone = true; });
    // SetUpdate(true) puts this tween on real time; the one above stays on scaled time. The
    // delayed call needs no such switch.
    tweens.Float(0, 1, 1.25f, [](float) {}, NoTarget).SetUpdate(true).OnComplete([&] { realTimeTweenDone = true; });

    // Stops one frame short of 1.25 s to show that the call doesn't come early.
    app.Advance(1.25 - 1.0 / 60.0);
    EXPECT_FALSE(called);
    app.Advance(1.0 / 60.0);
    EXPECT_TRUE(called);
    EXPECT_TRUE(realTimeTweenDone);
    EXPECT_FALSE(tweenDone);
    EXPECT_NEAR(value, 0.1f, 1e-3f);  // 0.125 s of 1.25 s of scaled time

    // Real time now totals 12.5 s, which is 1.25 s scaled: exactly the slow tween's length.
    app.Advance(11.25);
    EXPECT_TRUE(tweenDone);
}
