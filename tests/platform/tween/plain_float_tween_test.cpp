// Plain tweens (a named ease, no update callback, not in a sequence) play from a hot copy
// beside the pool; anything that reaches the tween in between (a handle, a kill, its
// target's end) goes back to its record. Both ways must give the same values, frame for
// frame, and keep every promise of the tween API.
#include "platform/app/application.h"
#include "platform/scene/scene_system.h"
#include "platform/tween/tween_system.h"
#include "tween_test_clock.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace Velmora::Platform;
using Velmora::Platform::Testing::TweenClock;

namespace {

// Each row is played through twice by a helper, once left alone and once with its handle read
// before every frame, and the two recordings must match exactly. Each run builds its own
// TweenSystem, so nothing carries over from one to the other. The later tests check by hand what a
// comparison cannot show: handle calls between frames, kills and new tweens from inside a setter,
// and targets destroyed mid-tween. Their setters count calls as well as storing values, because a
// stray write of an unchanged value would otherwise go unnoticed.
struct PlainCase {
    const char* name;
    Ease ease;
    int loops;
    LoopType loopType;
    float delay;
    bool realTime;
};

// The values one tween writes over `frames` frames; `touched` reads its handle before
// every frame, which sends each update through the record.
std::vector<float> Played(const PlainCase& c, bool touched, int frames) {
    TweenSystem tweens;
    std::vector<float> written;
    // Goes from 2 to 7 in 0.7 s per loop; the end values worked out in the float comparison test
    // rest on these numbers. A start other than zero shows up an end value that forgets to add it.
    TweenHandle h = tweens.Float(2, 7, 0.7f, [&](float v) { written.push_back(v); }, NoTarget)
                        .SetEase(c.ease)
                        .SetLoops(c.loops, c.loopType)
                        .SetDelay(c.delay)
                        .SetUpdate(c.realTime);
    for (int i = 0; i < frames; ++i) {
        if (touched) (void)h.Elapsed();
        // Scaled time runs at half speed, so real-time tweens show they read the other clock.
        tweens.Update(1.0f / 120.0f, 1.0f / 60.0f);
    }
    return written;
}

struct TransformCase {
    const char* name;
    std::function<TweenHandle(TweenSystem&, Transform&)> start;
};

// The bits of a transform's local pose after each of `frames` frames of one tween;
// `touched` reads its handle before every frame, as above.
std::vector<uint32_t> Posed(const TransformCase& c, bool touched, int frames) {
    SceneSystem scenes;
    TweenSystem tweens;
    Transform& t = GameObject::Create(scenes.ActiveScene(), "Obstacle").GetTransform();
    // A start pose away from the origin and turned on all three axes makes relative moves and
    // local-axis turns depend on where the tween began.
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalEulerAngles({10, 20, 30});
    TweenHandle h = c.start(tweens, t);
    std::vector<uint32_t> bits;
    for (int i = 0; i < frames; ++i) {
        if (touched) (void)h.Elapsed();
        tweens.Update(1.0f / 120.0f, 1.0f / 60.0f);
        const Vector3 p = t.LocalPosition();
        const Quaternion q = t.LocalRotation();
        const Vector3 s = t.LocalScale();
        // Ten values per frame, in a fixed order that PoseSize below relies on. Comparing bits is
        // stricter than comparing floats: 0 and -0 count as different, while a NaN equals an
        // identical NaN.
        for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z, s.x, s.y, s.z}) bits.push_back(std::bit_cast<uint32_t>(v));
    }
    return bits;
}

}  // namespace

TEST(PlainTransformTweens, PoseTheSameBitsWhetherOrNotAnythingTouchesThemBetweenUpdates) {
    const TransformCase cases[] = {
        {"spin about y forever", [](TweenSystem& w, Transform& t) {
             return w.RotateLocal(t, {0, 360, 0}, 0.8f, RotateMode::FullAngle).SetRelative().SetEase(Ease::Linear).SetLoops(-1);
         }},
        {"swing the shortest way, yoyo", [](TweenSystem& w, Transform& t) {
             return w.RotateLocal(t, {-80, 0, 0}, 0.5f).SetEase(Ease::InOutQuint).SetLoops(-1, LoopType::Yoyo);
         }},
        {"turn in the world, incremental 3", [](TweenSystem& w, Transform& t) {
             return w.Rotate(t, {0, 0, 90}, 0.4f).SetRelative().SetLoops(3, LoopType::Incremental);
         }},
        {"turn about the own axis after a delay", [](TweenSystem& w, Transform& t) {
             return w.RotateAroundLocalAxis(t, {0, 45, 0}, 0.6f).SetDelay(0.2f).SetLoops(2);
         }},
        {"slide to and fro", [](TweenSystem& w, Transform& t) {
             return w.MoveLocal(t, {5, 0, 0}, 0.7f).SetRelative().SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
         }},
        {"scale with an overshoot on real time", [](TweenSystem& w, Transform& t) {
             return w.Scale(t, 2.0f, 0.5f).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo).SetUpdate(true);
         }},
        {"hop", [](TweenSystem& w, Transform& t) { return w.JumpLocal(t, {0, 0, 4}, 2, 3, 1.2f).SetLoops(2); }},
        {"follow a path", [](TweenSystem& w, Transform& t) {
             return w.PathLocal(t, {{0, 0, 2}, {2, 1, 4}, {0, 0, 6}}, 1.5f).SetEase(Ease::InOutCubic);
         }},
    };
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        // 300 frames are 2.5 s of scaled time and 5 s of real time, so the cases with a finite
        // loop count also run past their end; the longest, the hop, takes 2 × 1.2 = 2.4 s.
        const std::vector<uint32_t> hot = Posed(c, false, 300);
        const std::vector<uint32_t> cold = Posed(c, true, 300);
        EXPECT_EQ(hot, cold);
        // Must equal the number of values Posed pushes per frame, or the slices below would
        // straddle two poses.
        constexpr size_t PoseSize = 10;
        const std::vector<uint32_t> first(hot.begin(), hot.begin() + PoseSize);
        // The pose after update 46, at 46/120 = 0.38 s scaled or 0.77 s real. By then the 0.2 s
        // delay is over, and the yoyo scale is on its way back but not yet home. Without this
        // check, two runs that never moved would compare equal.
        const std::vector<uint32_t> later(hot.begin() + 45 * PoseSize, hot.begin() + 46 * PoseSize);
        EXPECT_NE(first, later) << "the tween moves its transform";
    }
}

TEST(PlainFloatTweens, WriteTheSameValuesWhetherOrNotAnythingTouchesThemBetweenUpdates) {
    const PlainCase cases[] = {
        {"out-quad once", Ease::OutQuad, 1, LoopType::Restart, 0, false},
        {"in-out-back restart forever", Ease::InOutBack, -1, LoopType::Restart, 0, false},
        {"out-bounce yoyo 3", Ease::OutBounce, 3, LoopType::Yoyo, 0, false},
        {"linear incremental 4", Ease::Linear, 4, LoopType::Incremental, 0, false},
        {"in-elastic after a delay", Ease::InElastic, 2, LoopType::Restart, 0.3f, false},
        {"in-sine on real time", Ease::InSine, 2, LoopType::Yoyo, 0.1f, true},
    };
    for (const PlainCase& c : cases) {
        SCOPED_TRACE(c.name);
        // 400 frames are 3.33 s of scaled time, longer than the slowest finite case (4 loops × 0.7
        // = 2.8 s), so the last value recorded is the final one.
        const std::vector<float> hot = Played(c, false, 400);
        const std::vector<float> cold = Played(c, true, 400);
        ASSERT_FALSE(hot.empty());
        EXPECT_EQ(hot, cold);
        // A loop count of -1 never ends, so it has no final value to check.
        if (c.loops > 0) {
            // An even number of yoyo loops ends back at the start, 2; an odd number ends at 7.
            // Incremental loops each add the span of 5, so four of them end at 2 + 5 × 4 = 22.
            const float last = c.loopType == LoopType::Yoyo && c.loops % 2 == 0 ? 2.0f
                               : c.loopType == LoopType::Incremental         ? 2.0f + 5.0f * c.loops
                                                                             : 7.0f;
            EXPECT_FLOAT_EQ(hot.back(), last) << "it ends where its last loop ends";
        }
    }
}

TEST(PlainFloatTweens, HandleCallsBetweenUpdatesTakeHoldAtOnce) {
    TweenSystem tweens;
    TweenClock clock{tweens};
    float value = -1;
    int calls = 0;
    // Linear from 0 to 10 over one second, so the value is ten times the elapsed time and each
    // frame adds 10/60.
    TweenHandle h = tweens.Float(0, 10, 1, [&](float v) { value = v, ++calls; }, NoTarget).SetEase(Ease::Linear);
    clock.Run(0.25);
    EXPECT_NEAR(value, 2.5f, 1e-4f);

    h.Pause();
    const int paused = calls;
    clock.Run(0.25);
    EXPECT_EQ(calls, paused) << "a paused tween writes nothing";
    h.Play();
    clock.Frame();
    EXPECT_NEAR(value, 2.5f + 10.0f / 60.0f, 1e-4f) << "it goes on from where it stopped";

    h.Goto(0.8f);
    // Checked before any frame runs, so Goto itself has to write the value.
    EXPECT_NEAR(value, 8.0f, 1e-4f);
    clock.Frame();
    EXPECT_NEAR(value, 8.0f + 10.0f / 60.0f, 1e-4f) << "and plays on from where it was sent";
    EXPECT_NEAR(h.Elapsed(), 0.8f + 1.0f / 60.0f, 1e-4f);

    h.SetEase(Ease::InQuad);
    clock.Frame();
    // Two frames have passed since the jump to 0.8, so t is about 0.833. The new ease gives 10 ×
    // t² = 6.94 where linear would give 8.33: the elapsed time is kept and only the curve changes.
    const float t = 0.8f + 2.0f / 60.0f;
    EXPECT_NEAR(value, 10 * t * t, 1e-3f) << "a new ease applies from the next update";

    h.Kill();
    const int killed = calls;
    clock.Run(0.5);
    EXPECT_EQ(calls, killed);
    EXPECT_FALSE(h.IsActive());
}

TEST(PlainFloatTweens, SettersMayKillTweensAndGrowThePoolWhileTheUpdateRuns) {
    TweenSystem tweens;
    tweens.SetCapacity(4, 1);
    TweenClock clock{tweens};
    std::vector<TweenHandle> made;
    int selfKilledCalls = 0, victimCalls = 0, madeCalls = 0;
    TweenHandle victim;
    // Declared before the tween is made because the setter captures the handle by reference and
    // reads it during later updates.
    TweenHandle self;
    self = tweens.Float(0, 1, 1, [&](float v) {
                       ++selfKilledCalls;
                       if (v > 0.2f) self.Kill();
                   },
                   NoTarget);
    // Adds 100 tweens per call while there are fewer than 600, so six calls make exactly 600. They
    // last 5 s and are therefore still active after the one second this test plays.
    tweens.Float(0, 1, 1, [&](float v) {
        // Past the capacity: the pool grows while hot copies are being played.
        if (made.size() < 600)
            for (int i = 0; i < 100; ++i)
                made.push_back(tweens.Float(0, 1, 5, [&](float) { ++madeCalls; }, NoTarget));
        // Runs again on each later call above 0.3, so Kill is also called on a handle whose tween
        // is already dead.
        if (v > 0.3f) victim.Kill();
    }, NoTarget);
    victim = tweens.Float(0, 1, 1, [&](float) { ++victimCalls; }, NoTarget);
    clock.Run(0.5);
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(victim.IsActive());
    // Both are dead by now, so the second half second can only reveal late calls.
    const int selfAfter = selfKilledCalls, victimAfter = victimCalls;
    clock.Run(0.5);
    EXPECT_EQ(selfKilledCalls, selfAfter) << "a tween that killed itself from its setter stops at once";
    EXPECT_EQ(victimCalls, victimAfter);
    EXPECT_EQ(made.size(), 600u);
    for (const TweenHandle& h : made) EXPECT_TRUE(h.IsActive());
    EXPECT_GT(madeCalls, 0) << "tweens made in a setter play from the next update";
}

TEST(PlainFloatTweens, ATargetDestroyedBetweenUpdatesStopsItsTweenWithoutACall) {
    Application app;
    // Built on the application, so Advance drives it and the test never calls Update itself.
    TweenSystem tweens(app);
    GameObject& label = GameObject::Create(app.Scenes().ActiveScene(), "Label");
    GameObject& bar = GameObject::Create(app.Scenes().ActiveScene(), "Bar");
    int labelCalls = 0, barCalls = 0, completes = 0;
    TweenHandle a = tweens.Float(0, 1, 1, [&](float) { ++labelCalls; }, label).OnComplete([&] { ++completes; });
    TweenHandle b = tweens.MoveLocalX(bar.GetTransform(), 5, 1).OnComplete([&] { ++completes; });
    // Together the three tweens cover three ways to get a target: passed at creation, taken from
    // the transform being moved, and set afterwards.
    tweens.Float(0, 1, 1, [&](float) { ++barCalls; }, NoTarget).SetTarget(bar);
    app.Advance(0.3);
    // If the tween had never started, the unchanged counts below would prove nothing.
    ASSERT_GT(labelCalls, 0);
    const int labelBefore = labelCalls, barBefore = barCalls;
    Object::DestroyImmediate(&label);
    Object::DestroyImmediate(&bar);
    // Well past the 0.7 s the tweens had left, so a survivor would have written again and
    // completed.
    app.Advance(1.5);
    EXPECT_EQ(labelCalls, labelBefore);
    EXPECT_EQ(barCalls, barBefore);
    // Losing the target ends a tween without counting as completion.
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
}
