// Transform tweens: rotation modes, jumps, paths, relative moves and loops.
#include "platform/scene/scene_system.h"
#include "platform/tween/tween_system.h"
#include "tween_test_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Velmora::Platform;
using Velmora::Platform::Testing::TweenClock;

namespace {
// Each test gets a fresh fixture. The clock holds on to the tween system, so it must be declared
// after it. At 64 frames a second, halves and quarters of a second fall exactly on frames.
class TransformTweens : public ::testing::Test {
protected:
    SceneSystem scenes;
    TweenSystem tweens;
    TweenClock clock{tweens, 1.0 / 64.0};
    Transform& Make(const char* name) { return GameObject::Create(scenes.ActiveScene(), name).GetTransform(); }
};

// Heading of the forward axis: 0 along +z, 90 along +x. The result wraps at 180 degrees, so
// differences between two headings must go through DeltaAngle.
float Yaw(const Transform& t) {
    const Vector3 f = t.Forward();
    return std::atan2(f.x, f.z) * Math::Rad2Deg;
}
}  // namespace

TEST_F(TransformTweens, FullAngleTurns1440DegreesAsFourTurns) {
    Transform& wheel = Make("Wheel");
    tweens.RotateLocal(wheel, {0, 1440, 0}, 4, RotateMode::FullAngle).SetEase(Ease::Linear);
    float turned = 0;
    float previous = Yaw(wheel);
    for (int i = 0; i < 64 * 4; ++i) {
        clock.Frame();
        // Sums the small steps, since an orientation alone can't tell four turns from none. Each
        // frame turns 1440 / 256 = 5.625 degrees, far below the 180 at which DeltaAngle would pick
        // the other way round.
        turned += Math::DeltaAngle(previous, Yaw(wheel));
        previous = Yaw(wheel);
        // After 32 of the 256 frames.
        if (i == 31) {
            EXPECT_NEAR(turned, 180.0f, 0.05f);  // half a turn in the first 1/8
        }
    }
    EXPECT_NEAR(turned, 1440.0f, 0.1f);
}

TEST_F(TransformTweens, ShortestWayNeverTurnsMoreThan180DegreesPerAxis) {
    const struct {
        Vector3 from, to;
        float turn;  // signed turn of the moving axis
        int axis;
    } cases[] = {
        {{0, 350, 0}, {0, 10, 0}, 20, 1},   {{0, 10, 0}, {0, 350, 0}, -20, 1},
        {{0, 0, 0}, {0, 270, 0}, -90, 1},   {{0, 0, 30}, {0, 0, 300}, -90, 2},
        {{0, 0, 0}, {0, 720 + 45, 0}, 45, 1},
    };
    for (const auto& c : cases) {
        Transform& t = Make("Turner");
        t.SetLocalEulerAngles(c.from);
        TweenHandle h = tweens.RotateLocal(t, c.to, 1, RotateMode::Shortest).SetEase(Ease::Linear);
        clock.Run(0.5);
        // The three comparisons become 1 or 0 and so pick the moving axis. From 350 to 10 the turn
        // is +20, so half way lies at 360; going the long way would put it at 180.
        const Vector3 half = c.from + Vector3(c.axis == 0, c.axis == 1, c.axis == 2) * (c.turn * 0.5f);
        EXPECT_LT(Math::Angle(t.LocalRotation(), Math::Euler(half)), 0.05f) << c.turn;
        clock.Run(0.6);
        EXPECT_LT(Math::Angle(t.LocalRotation(), Math::Euler(c.to)), 0.05f) << c.turn;
        EXPECT_FALSE(h.IsActive());
    }
}

TEST_F(TransformTweens, LocalAxisAddIsAlwaysRelativeAboutTheObjectsOwnAxis) {
    Transform& t = Make("Spinner");
    t.SetLocalEulerAngles({0, 90, 0});
    const Quaternion start = t.LocalRotation();
    tweens.RotateAroundLocalAxis(t, {0, 0, 90}, 0.5f);
    clock.Run(0.6);
    // Multiplying on the right turns about the object's own z axis, which the starting yaw of 90
    // degrees has swung away from the parent's.
    EXPECT_LT(Math::Angle(t.LocalRotation(), start * Math::AngleAxis(90, {0, 0, 1})), 0.05f);
    // The same call again must add to the first turn, without SetRelative, and reach 180 degrees.
    tweens.RotateAroundLocalAxis(t, {0, 0, 90}, 0.5f);
    clock.Run(0.6);
    EXPECT_LT(Math::Angle(t.LocalRotation(), start * Math::AngleAxis(180, {0, 0, 1})), 0.05f);
}

TEST_F(TransformTweens, JumpPeaksAtItsHeightAboveTheStraightPathOncePerHop) {
    for (int hops : {1, 2}) {
        Transform& t = Make("Jumper");
        const Vector3 end{10, 2, 0};
        tweens.Jump(t, end, 3, hops, 1).SetEase(Ease::Linear);
        std::vector<float> lift;  // height above the straight line, per frame
        for (int i = 0; i < 64; ++i) {
            clock.Frame();
            // The jump starts at the origin, so x over its end value is the share of the way
            // covered.
            const float p = t.Position().x / end.x;
            // Takes away the straight line's own climb to y = 2, leaving the hop alone.
            lift.push_back(t.Position().y - end.y * p);
            EXPECT_NEAR(p, static_cast<float>(i + 1) / 64.0f, 1e-4f) << "horizontal is linear";
        }
        // The peaks fall exactly on frames: frame 32 for one hop, frames 16 and 48 for two. That
        // allows a tight tolerance.
        EXPECT_NEAR(*std::max_element(lift.begin(), lift.end()), 3.0f, 1e-3f) << hops;
        if (hops == 2) {
            EXPECT_NEAR(lift[31], 0.0f, 1e-3f);  // touches down between the hops
        }
        EXPECT_LT(glm::length(t.Position() - end), 1e-4f);
    }
}

TEST_F(TransformTweens, JumpTakesTheDefaultEaseUnlessAnotherIsSet) {
    Transform& t = Make("Jumper");
    tweens.Jump(t, {8, 0, 0}, 1, 1, 1);
    clock.Run(0.5);
    // Half way through, the default out-quad has covered 0.75 of the distance, so x is 6 rather
    // than the 4 of a linear jump.
    EXPECT_NEAR(t.Position().x, 8.0f * 0.75f, 1e-3f);
}

TEST_F(TransformTweens, PathPassesItsWaypointsAtConstantSpeed) {
    Transform& t = Make("Walker");
    const std::vector<Vector3> points{{1, 0, 0}, {1, 0, 5}, {8, 0, 5}};
    tweens.Path(t, points, 2).SetEase(Ease::Linear);
    std::vector<float> steps;
    std::vector<Vector3> trail;
    Vector3 previous = t.Position();
    for (int i = 0; i < 128; ++i) {
        clock.Frame();
        steps.push_back(glm::length(t.Position() - previous));
        // Also updates previous, so it must come after the step has been measured.
        trail.push_back(previous = t.Position());
    }
    const auto [lo, hi] = std::minmax_element(steps.begin(), steps.end());
    float mean = 0;
    for (float s : steps) mean += s;
    mean /= static_cast<float>(steps.size());
    // Distance covered grows in step with time; single frames vary a little inside a
    // subdivision where the path bends sharply.
    float covered = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        covered += steps[i];
        // Checks at each quarter of the frames that the same share of the total distance has been
        // covered.
        if ((i + 1) % 32 == 0) {
            EXPECT_NEAR(covered / (mean * static_cast<float>(steps.size())), static_cast<float>(i + 1) / 128.0f, 0.01f)
                << i;
        }
    }
    EXPECT_GT(*lo, mean * 0.9f);
    EXPECT_LT(*hi, mean * 1.1f);
    // Frames needn't land on a waypoint, so it is enough that one comes closer than an average
    // step.
    for (const Vector3& w : points) {
        float nearest = 1e9f;
        for (const Vector3& p : trail) nearest = std::min(nearest, glm::length(p - w));
        EXPECT_LT(nearest, mean) << w.x << "," << w.z;
    }
    EXPECT_LT(glm::length(t.Position() - points.back()), 1e-4f);
}

TEST_F(TransformTweens, RelativeLocalYWithInfiniteYoyoBouncesBetweenYAndYPlus8) {
    Transform& hint = Make("Hint");
    hint.SetLocalPosition({3, 2, 0});
    TweenHandle bounce = tweens.MoveLocalY(hint, 8, 0.5f).SetRelative().SetLoops(-1, LoopType::Yoyo);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 1; i <= 64 * 3; ++i) {
        clock.Frame();
        const float y = hint.LocalPosition().y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
        // Each loop takes 32 frames, so odd multiples of 32 are at the top, 10, and even ones back
        // at 2.
        if (i % 32 == 0) {
            EXPECT_NEAR(y, (i / 32) % 2 ? 10.0f : 2.0f, 1e-4f) << i;
        }
    }
    EXPECT_NEAR(lo, 2.0f, 1e-4f);
    EXPECT_NEAR(hi, 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(hint.LocalPosition().x, 3.0f);
    EXPECT_TRUE(bounce.IsPlaying());
}

TEST_F(TransformTweens, RelativeEndIsReadWhenTheTweenStarts) {
    Transform& t = Make("Mover");
    tweens.MoveLocal(t, {0, 0, 4}, 1).SetRelative().SetDelay(1);
    // Still inside the 1 s delay, so the tween hasn't read its starting point yet.
    clock.Run(0.5);
    t.SetLocalPosition({0, 0, 10});  // moved by something else before the tween began
    // The end is 10 + 4 = 14. Had the start been read at creation, the tween would have finished
    // at 4.
    clock.Run(2.6);
    EXPECT_NEAR(t.LocalPosition().z, 14.0f, 1e-4f);
}

TEST(TweenLoops, YoyoMirrorsTheWayOutAndReturnsToTheStart) {
    TweenSystem tweens;
    float v = 0;
    tweens.Float(0, 5, 1, [&](float x) { v = x; }, NoTarget).SetLoops(2, LoopType::Yoyo);  // default out-quad
    tweens.Update(0.3f, 0.3f);
    const float out = v;
    EXPECT_NEAR(out, 5.0f * EvaluateEase(Ease::OutQuad, 0.3f), 1e-5f);
    // The way back replays the same curve in reverse, so 0.3 s before its end the value is again
    // 2.55. Easing out afresh from 5 would give 0.45 here.
    tweens.Update(1.4f, 1.4f);  // 1.7 s: 0.3 s before the end of the way back
    EXPECT_NEAR(v, out, 1e-4f);
    tweens.Update(0.3f, 0.3f);
    EXPECT_FLOAT_EQ(v, 0.0f);
}

TEST(TweenLoops, RestartJumpsBackAndIncrementalCarriesOn) {
    const struct {
        LoopType type;
        float at1_5;
        float atEnd;
    } cases[] = {{LoopType::Restart, 0.5f, 1.0f}, {LoopType::Incremental, 1.5f, 3.0f}, {LoopType::Yoyo, 0.5f, 1.0f}};
    for (const auto& c : cases) {
        TweenSystem tweens;
        float v = -1;
        tweens.Float(0, 1, 1, [&](float x) { v = x; }, NoTarget).SetEase(Ease::Linear).SetLoops(3, c.type);
        tweens.Update(1.5f, 1.5f);
        EXPECT_NEAR(v, c.at1_5, 1e-5f) << static_cast<int>(c.type);
        // Goes to 3.5 s in one step, past the end of the third loop, so the value must stop at the
        // end and not run on.
        tweens.Update(2, 2);
        EXPECT_NEAR(v, c.atEnd, 1e-5f) << static_cast<int>(c.type);
    }
}

TEST(TweenLoops, LoopCountZeroMeansOnce) {
    TweenSystem tweens;
    int completes = 0;
    TweenHandle h = tweens.Float(0, 1, 1, [](float) {}, NoTarget).SetLoops(0).OnComplete([&] { ++completes; });
    // A count of zero must not shrink the length to nothing; the tween still plays its full second
    // and completes once.
    EXPECT_FLOAT_EQ(h.Duration(), 1.0f);
    tweens.Update(1.01f, 1.01f);
    EXPECT_EQ(completes, 1);
}
