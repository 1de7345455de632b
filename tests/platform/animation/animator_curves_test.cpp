/*
 * Checks how an animator turns clip curves into node positions, rotations and scales, within one
 * state and while fading between two. Small controllers are built by hand from keys, curves and
 * states, and Figure hangs them on a three-node hierarchy. Most tests call Advance themselves, so
 * the clip time is exact and the expected pose can be worked out from the keys. The last test runs
 * application frames instead, which brings in the driver. Expected values depend on the numbers in
 * FigureController, so changing a key there changes several tests.
 */
#include "platform/animation/animator.h"
#include "platform/animation/animator_driver.h"
#include "platform/app/application.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace Velmora::Platform;

namespace {

AnimationKey Key(float time, Vector3 value) {
    AnimationKey k;
    k.time = time;
    k.value = value;
    return k;
}

ClipCurve Curve(std::string path, AnimationProperty property, std::vector<AnimationKey> keys,
                AnimationInterpolation interpolation = AnimationInterpolation::Linear) {
    ClipCurve c;
    c.path = std::move(path);
    c.property = property;
    c.interpolation = interpolation;
    c.keys = std::move(keys);
    return c;
}

AnimatorState State(std::string name, float length, bool loop, std::vector<ClipCurve> curves) {
    AnimatorState s;
    // The name is copied here and moved on the next line; in the other order the state would be
    // named from a moved-from string.
    s.name = name;
    s.clip.name = std::move(name);
    s.clip.length = length;
    s.clip.loop = loop;
    s.clip.curves = std::move(curves);
    return s;
}

// A figure with a body and one leg: "Idle" lifts the body, "Run" swings the leg.
std::shared_ptr<AnimatorController> FigureController(float fade = 0.2f) {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Figures/Test";
    c->parameters = {{"Run", AnimatorParameterType::Trigger, 0}, {"Idle", AnimatorParameterType::Trigger, 0}};
    c->states = {
        State("Idle", 2, true, {Curve("Body", AnimationProperty::Position, {Key(0, {0, 1, 0}), Key(1, {0, 1.2f, 0})})}),
        State("Run", 1, true,
              {Curve("Body/Leg", AnimationProperty::Rotation, {Key(0, {40, 0, 0}), Key(0.5f, {-40, 0, 0})})}),
        State("Wave", 1, false, {Curve("Body/Leg", AnimationProperty::Scale, {Key(0.2f, {1, 1, 1}), Key(0.6f, {1, 3, 1})})}),
    };
    // Both transitions take the same fade, so a test can ask for a cross fade or, with 0, for a
    // cut.
    AnimatorTransition toRun{"", "Run", {{AnimatorConditionMode::If, "Run", 0}}};
    toRun.duration = fade;
    AnimatorTransition toIdle{"", "Idle", {{AnimatorConditionMode::If, "Idle", 0}}};
    toIdle.duration = fade;
    c->transitions = {toRun, toIdle};
    return c;
}

struct Figure {
    // Declared ahead of the driver, which is constructed from it and is therefore destroyed first.
    Application app;
    AnimatorDriver driver{app};  // ticks only when a test runs frames
    GameObject* root = nullptr;
    Transform* body = nullptr;
    Transform* leg = nullptr;
    Animator* animator = nullptr;

    // The nodes are created and placed before the controller is set, because SetController looks
    // up curve paths below the root and throws when one is missing. It also shows the first pose
    // at once, without an Advance.
    explicit Figure(std::shared_ptr<AnimatorController> controller = FigureController()) {
        root = &GameObject::Create(app.Scenes().ActiveScene(), "Runner");
        body = &GameObject::Create(root->GetTransform(), "Body").GetTransform();
        body->SetLocalPosition({0, 1, 0});
        leg = &GameObject::Create(*body, "Leg").GetTransform();
        leg->SetLocalPosition({0.2f, -0.5f, 0});
        animator = &root->AddComponent<Animator>();
        animator->SetController(std::move(controller));
    }
    // A turn by angle a about X alone has sin(a/2) as its quaternion x, so twice the arcsine gives
    // the angle back: x = 0.342 is 40 degrees. The result means nothing for a rotation that also
    // turns about Y or Z.
    float LegPitch() const { return glm::degrees(2.0f * std::asin(leg->LocalRotation().x)); }
};

}  // namespace

TEST(AnimatorCurves, SampleBetweenKeysByTheirInterpolation) {
    // The keys below are 0 at 0 s, 1 at 0.5 s and 0.2 at 1 s. Linear at 0.75 s is halfway from 1
    // to 0.2, so 0.6. Smooth at 0.125 s is a quarter of the way, and t*t*(3-2t) gives 0.0625 * 2.5
    // = 0.15625. Step keeps the earlier key until the next one is reached.
    const struct {
        AnimationInterpolation interpolation;
        float time;
        float height;
    } cases[] = {
        {AnimationInterpolation::Linear, 0, 0},      {AnimationInterpolation::Linear, 0.25f, 0.5f},
        {AnimationInterpolation::Linear, 0.5f, 1},   {AnimationInterpolation::Linear, 0.75f, 0.6f},
        {AnimationInterpolation::Smooth, 0.125f, 0.15625f}, {AnimationInterpolation::Smooth, 0.25f, 0.5f},
        {AnimationInterpolation::Step, 0.49f, 0},    {AnimationInterpolation::Step, 0.5f, 1},
        // A one-shot clip holds its last key once it ends.
        {AnimationInterpolation::Linear, 5, 0.2f},
    };
    for (const auto& c : cases) {
        auto controller = std::make_shared<AnimatorController>();
        controller->name = "Figures/Bob";
        const std::vector<AnimationKey> keys{Key(0, {0, 0, 0}), Key(0.5f, {0, 1, 0}), Key(1, {0, 0.2f, 0})};
        controller->states = {State("Bob", 1, false, {Curve("Body", AnimationProperty::Position, keys, c.interpolation)})};
        // A new figure for each case starts the clip at 0, so the single Advance equals the clip
        // time sampled.
        Figure f(controller);
        f.animator->Advance(c.time);
        EXPECT_NEAR(f.body->LocalPosition().y, c.height, 1e-4f) << static_cast<int>(c.interpolation) << " at " << c.time;
    }
}

TEST(AnimatorCurves, EulerKeysSwingThroughTheAnglesBetweenThem) {
    Figure f;
    f.animator->Play("Run");
    EXPECT_NEAR(f.LegPitch(), 40, 0.01f);  // the first key shows at once
    f.animator->Advance(0.25f);
    EXPECT_NEAR(f.LegPitch(), 0, 0.01f);
    // Clip time is now 0.375 s, three quarters of the way from 40 to -40: 40 - 60 = -20.
    f.animator->Advance(0.125f);
    EXPECT_NEAR(f.LegPitch(), -20, 0.01f);
}

TEST(AnimatorCurves, QuaternionKeysTakeTheShortArc) {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "Figures/Turn";
    ClipCurve turn = Curve("Body", AnimationProperty::Rotation, {Key(0, {}), Key(1, {})});
    // Curve fills in only the vector values, so the flag and the quaternions of both keys are set
    // by hand; the empty vectors are not what this curve plays.
    turn.quaternionKeys = true;
    turn.keys[0].rotation = Math::Euler(0, 170, 0);
    turn.keys[1].rotation = Math::Euler(0, -170, 0);
    controller->states = {State("Turn", 1, false, {turn})};
    Figure f(controller);
    f.animator->Advance(0.5f);
    // Halfway along the short arc is 180 degrees, not 0.
    EXPECT_NEAR(Math::Angle(f.body->LocalRotation(), Math::Euler(0, 180, 0)), 0, 0.1f);
}

TEST(AnimatorCurves, LoopingClipWrapsBackToItsFirstKey) {
    // Keys at 0 and 1 of a 2 s loop: from 1 s on the body sinks back to the first key at 2 s.
    Figure f;
    const struct {
        float advance;
        float height;
    } steps[] = {{0.5f, 1.1f}, {0.5f, 1.2f}, {0.5f, 1.1f}, {0.5f, 1.0f}, {0.25f, 1.05f}, {4.0f, 1.05f}};
    // The advances add up to 0.5, 1, 1.5, 2, 2.25 and 6.25 s. The last one skips two whole loops
    // in one call and lands at 0.25 s again, hence the same height as the step before it.
    float t = 0;
    for (const auto& s : steps) {
        f.animator->Advance(s.advance);
        t += s.advance;
        EXPECT_NEAR(f.body->LocalPosition().y, s.height, 1e-4f) << "at " << t;
    }
}

TEST(AnimatorCurves, LoopBeforeTheFirstKeyComesFromTheLastKey) {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "Figures/Late";
    controller->states = {State("Late", 1, true,
                                {Curve("Body", AnimationProperty::Position, {Key(0.25f, {0, 0, 0}), Key(0.75f, {0, 1, 0})})})};
    Figure f(controller);
    EXPECT_NEAR(f.body->LocalPosition().y, 0.5f, 1e-4f);  // at 0: halfway from the 0.75 key to the 0.25 key
    // The way from the 0.75 key round to the 0.25 key takes 0.5 s. At 0.9 s, 0.15 s of it has
    // passed, which is 30 percent, so the height has dropped from 1 to 0.7.
    f.animator->Advance(0.9f);
    EXPECT_NEAR(f.body->LocalPosition().y, 0.7f, 1e-4f);
}

TEST(AnimatorCurves, StateChangeCrossFadesFromThePresentPose) {
    Figure f(FigureController(0.2f));
    f.animator->Advance(1.0f);  // idle: body at its top, 1.2
    ASSERT_NEAR(f.body->LocalPosition().y, 1.2f, 1e-4f);
    f.animator->SetTrigger("Run");
    f.animator->Advance(0);  // the transition: the blend starts at the pose the body had
    EXPECT_TRUE(f.animator->IsInTransition());
    EXPECT_NEAR(f.body->LocalPosition().y, 1.2f, 1e-4f);
    EXPECT_NEAR(f.LegPitch(), 0, 0.01f);
    f.animator->Advance(0.1f);
    // Halfway: the body half back to its rest height 1, the leg half way to Run's pose at 0.1 s (24 deg).
    EXPECT_NEAR(f.body->LocalPosition().y, 1.1f, 1e-3f);
    EXPECT_NEAR(f.LegPitch(), 12, 0.1f);
    // This completes the 0.2 s fade. Run's clip kept playing during it, so its pose is the one for
    // 0.2 s, 40 - 80 * 0.4 = 8 degrees, and not its first key.
    f.animator->Advance(0.1f);
    EXPECT_FALSE(f.animator->IsInTransition());
    EXPECT_NEAR(f.body->LocalPosition().y, 1.0f, 1e-4f);
    EXPECT_NEAR(f.LegPitch(), 8, 0.01f);  // Run's own pose at 0.2 s
}

TEST(AnimatorCurves, ZeroDurationAndPlayCutStraightToTheNewPose) {
    Figure f(FigureController(0));
    f.animator->Advance(1.0f);
    f.animator->SetTrigger("Run");
    // A zero step still evaluates the transitions, and with a fade of 0 the change is finished
    // within the same call.
    f.animator->Advance(0);
    EXPECT_FALSE(f.animator->IsInTransition());
    EXPECT_NEAR(f.LegPitch(), 40, 0.01f);
    EXPECT_NEAR(f.body->LocalPosition().y, 1.0f, 1e-4f);  // left alone by Run: back at rest
    // Idle has no curve for the leg, so the leg returns to its rest rotation without any Advance.
    f.animator->Play("Idle");
    EXPECT_NEAR(f.LegPitch(), 0, 0.01f);
    // CrossFade brings its own duration, so it blends even though this controller's transitions
    // all cut.
    f.animator->CrossFade("Run", 0.5f);
    EXPECT_TRUE(f.animator->IsInTransition());
}

TEST(AnimatorCurves, DestroyedNodeIsSkipped) {
    Figure f;
    f.animator->Play("Run");
    // The leg is the only node Run's curve drives, and it goes while that state is playing.
    // Sampling Run and then fading from it into Idle must both cope with the gone node.
    Object::DestroyImmediate(&f.leg->GetGameObject());
    f.animator->Advance(0.3f);
    f.animator->SetTrigger("Idle");
    f.animator->Advance(0.3f);
    f.animator->Advance(0.3f);
    EXPECT_GT(f.body->LocalPosition().y, 1.0f);  // the body still moves
}

TEST(AnimatorCurves, BadCurvesAreRejectedNamingControllerClipAndPath) {
    // Each message is searched for as a part of the full text. The first case spells out the whole
    // prefix with controller, object, clip, state, curve index and path, and the others check the
    // part that differs.
    const struct {
        const char* what;
        ClipCurve curve;
        const char* message;
    } cases[] = {
        {"missing node", Curve("Body/Arm", AnimationProperty::Rotation, {Key(0, {})}),
         "Animator controller 'Figures/Test' (on 'Runner'): clip 'Run' of state 'Run', curves[0] (path 'Body/Arm', rotation): "
         "no node 'Body/Arm' below 'Runner'"},
        {"no keys", Curve("Body", AnimationProperty::Position, {}), "curves[0] (path 'Body', position) has no keys"},
        {"key past the end", Curve("Body", AnimationProperty::Scale, {Key(0, {}), Key(1.5f, {})}),
         "keys[1] time 1.500000 is outside the clip's 0..1.000000 s"},
        {"keys out of order", Curve("Body", AnimationProperty::Scale, {Key(0.5f, {}), Key(0.25f, {})}),
         "keys[1] comes before the key ahead of it"},
    };
    for (const auto& c : cases) {
        // A fresh controller for each case, since the bad curve replaces those of states[1], which
        // is Run.
        auto controller = FigureController();
        controller->states[1].clip.curves = {c.curve};
        try {
            Figure f(controller);
            // Reached only if the constructor returned; the error is expected from SetController
            // inside it.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(AnimatorCurves, DriverSamplesEveryFrame) {
    Figure f;
    f.animator->Play("Run");
    f.app.Frame(1.0 / 60);
    const float first = f.LegPitch();
    for (int i = 0; i < 6; ++i) f.app.Frame(1.0 / 60);
    // Run swings 80 degrees in 0.5 s, so six frames of 1/60 s turn the leg by about 16 degrees;
    // the limit of 10 leaves a margin.
    EXPECT_LT(f.LegPitch(), first - 10);
}
