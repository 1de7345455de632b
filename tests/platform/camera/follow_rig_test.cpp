/*
 * Checks how a follow rig moves and turns towards its targets and passes its pose to the output
 * camera. The tests set offsets and targets and tick once, which snaps the rig into place; the
 * damping tests then change the goal and tick on. Damping is given as the time in which 99 % of a
 * gap closes, so the remaining 1 % is what they measure.
 */
#include "platform/camera/follow_rig.h"
#include "platform/scene/scene_system.h"

#include <gtest/gtest.h>

#include <string>

using namespace Velmora::Platform;

namespace {

struct RigFixture {
    SceneSystem scenes;
    GameObject& target = GameObject::Create(scenes.ActiveScene(), "CameraTarget");
    GameObject& rigObject = GameObject::Create(scenes.ActiveScene(), "VirtualCamera");
    GameObject& cameraObject = GameObject::Create(scenes.ActiveScene(), "Main Camera");
    FollowRig& rig = rigObject.AddComponent<FollowRig>();
    Camera& camera = cameraObject.AddComponent<Camera>();
    RigFixture() {
        rig.SetOutputCamera(&camera);
        rig.SetFollowOffset({0, 10, -10});
    }
    // Splits a span into equal ticks. The same span cut into 50 or 7 steps must lead to the same
    // place, so damping may not depend on the frame rate.
    void Run(float seconds, int steps) {
        for (int i = 0; i < steps; ++i) rig.Tick(seconds / steps);
    }
};

std::string Str(const Vector3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

}  // namespace

TEST(FollowRigDamping, ClosesNinetyNinePercentOfTheGapInTheDampingTime) {
    const struct { Vector3 damping; int steps; } cases[] = {
        {{1, 1, 1}, 50}, {{1, 1, 1}, 7}, {{0.4f, 2, 1.5f}, 120}, {{3, 3, 3}, 33},
    };
    for (const auto& c : cases) {
        RigFixture f;
        f.rig.SetDamping(c.damping);
        f.rig.SetFollowTarget(&f.target.GetTransform());
        f.rig.Tick(0.02f);  // first tick snaps
        f.target.GetTransform().SetPosition({8, 4, 20});
        const Vector3 start = f.rigObject.GetTransform().Position();
        // Read after the move, since it follows the target's present place. For a gap of 20, 0.2
        // must remain.
        const Vector3 goal = f.rig.DesiredPosition();
        // Run each axis' damping time on its own rig copy: after T_axis that axis has 1 % left.
        for (int axis = 0; axis < 3; ++axis) {
            RigFixture g;
            g.rig.SetDamping(c.damping);
            g.rig.SetFollowTarget(&g.target.GetTransform());
            g.rig.Tick(0.02f);
            g.target.GetTransform().SetPosition({8, 4, 20});
            g.Run(c.damping[axis], c.steps);
            const float left = goal[axis] - g.rigObject.GetTransform().Position()[axis];
            EXPECT_NEAR(left, 0.01f * (goal[axis] - start[axis]), 1e-3f) << "axis " << axis << ", " << c.steps << " steps";
        }
    }
}

TEST(FollowRigDamping, ZeroDampingFollowsAtOnceAndTheCameraTakesTheRigPose) {
    RigFixture f;
    f.rig.SetDamping({0, 0, 0});
    f.rig.SetFollowTarget(&f.target.GetTransform());
    f.rig.Tick(0.02f);
    f.target.GetTransform().SetPosition({3, 0, 40});
    f.rig.Tick(0.02f);
    // Target (3, 0, 40) plus offset (0, 10, -10). Reading the camera rather than the rig shows
    // that the pose is passed on within the same tick.
    EXPECT_LT(glm::length(f.cameraObject.GetTransform().Position() - Vector3{3, 10, 30}), 1e-4f)
        << Str(f.cameraObject.GetTransform().Position());
}

TEST(FollowRigOffsets, FollowOffsetTurnsWithTheTargetsYawOnly) {
    const struct { Vector3 targetEuler; Vector3 expectedOffset; } cases[] = {
        {{0, 0, 0}, {0, 10, -10}},
        {{0, 90, 0}, {-10, 10, 0}},    // +90° about y takes +z to +x, so behind (-z) becomes -x
        {{35, 90, 20}, {-10, 10, 0}},  // pitch and roll of the target do not tilt the rig
        {{0, 180, 0}, {0, 10, 10}},
    };
    for (const auto& c : cases) {
        RigFixture f;
        f.target.GetTransform().SetPosition({1, 2, 3});
        f.target.GetTransform().SetEulerAngles(c.targetEuler);
        f.rig.SetFollowTarget(&f.target.GetTransform());
        // The first tick snaps, so the default damping plays no part in the measured offset.
        f.rig.Tick(0.02f);
        const Vector3 offset = f.rigObject.GetTransform().Position() - Vector3{1, 2, 3};
        EXPECT_LT(glm::length(offset - c.expectedOffset), 1e-4f) << Str(c.targetEuler) << " gave " << Str(offset);
    }
}

TEST(FollowRigOffsets, TrackedObjectOffsetIsInTheLookAtTargetsFrameAndAimIsDamped) {
    RigFixture f;
    GameObject& look = GameObject::Create(f.scenes.ActiveScene(), "LookAt");
    look.GetTransform().SetPosition({0, 0, 10});
    look.GetTransform().SetEulerAngles({0, 90, 0});
    f.rig.SetTrackedObjectOffset({0, 0, 2});  // 2 ahead of the target: +x once it faces +x
    // With no follow target set, the rig stays at this point and the test sees the turning alone.
    f.rigObject.GetTransform().SetPosition({0, 5, 0});
    f.rig.SetLookAtTarget(&look.GetTransform());
    f.rig.Tick(0.02f);
    EXPECT_LT(glm::length(f.rig.LookAtPoint() - Vector3{2, 0, 10}), 1e-4f) << Str(f.rig.LookAtPoint());
    // The look-at point (2, 0, 10) less the rig's position (0, 5, 0).
    const Vector3 aim = glm::normalize(Vector3{2, -5, 10});
    EXPECT_GT(glm::dot(f.cameraObject.GetTransform().Forward(), aim), 0.99999f);

    // Changing the offset later: after the aim damping time (0.5 s) 1 % of the turn is left.
    f.rig.SetTrackedObjectOffset({0, 0, -6});
    const Quaternion before = f.rigObject.GetTransform().Rotation();
    // The goal uses the new look-at point, (-6, 0, 10), which is already current before the next
    // tick. The starting rotation must be read before Run, while the full turn is still ahead.
    const Quaternion goal = Math::LookRotation(f.rig.LookAtPoint() - Vector3{0, 5, 0});
    const float startAngle = Math::Angle(before, goal);
    f.Run(0.5f, 25);
    EXPECT_NEAR(Math::Angle(f.rigObject.GetTransform().Rotation(), goal), 0.01f * startAngle, 0.05f) << startAngle;
}
