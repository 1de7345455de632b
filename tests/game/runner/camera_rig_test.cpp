// The camera's target follows the runner down the track only, shifted by a tweened
// offset; the rig wrapper remembers its designed offsets and tweens them out-sine.
// (No physics here: the camera's and the physics' Ray types cannot share a unit.)
#include "game/runner/camera_target_entity.h"
#include "game/runner/virtual_camera_entity.h"
#include "platform/app/application.h"
#include "platform/camera/follow_rig.h"
#include "platform/di/container.h"
#include "platform/scene/game_object.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_system.h"

#include <gtest/gtest.h>

namespace Velmora::Game {
namespace {

using Platform::Vector3;

// The application with its tweens and a container that hands them out.
struct CameraScene {
    // Start comes after the binding, and both come before any entity is injected, so that Inject
    // can supply the tween system.
    CameraScene() {
        container.Bind<Platform::TweenSystem>().FromInstance(&tweens);
        container.Start();
    }
    // Runs before the members are destroyed, so the container is disposed while the tweens and the
    // application it refers to still exist.
    ~CameraScene() { container.Dispose(); }
    // The object is switched off before it gets components, which leaves time to set them up and
    // inject them before they go live.
    Platform::GameObject& Inactive(const std::string& name) {
        Platform::GameObject& go = Platform::GameObject::Create(app.Scenes().ActiveScene(), name);
        go.SetActive(false);
        return go;
    }
    // T must already be on the object. Injection comes before SetActive, so the component has its
    // tweens by the time it becomes active.
    template <typename T>
    void Activate(Platform::GameObject& go) {
        container.Inject(*go.GetComponent<T>());
        go.SetActive(true);
    }
    // Declared first because the tween system is built on it. Members are destroyed in reverse, so
    // the application goes last.
    Platform::Application app;
    Platform::TweenSystem tweens{app};
    Platform::Container container;
};

class CameraRig : public ::testing::Test {
protected:
    CameraTargetEntity& Target() {
        Platform::GameObject& go = scene.Inactive("CameraTarget");
        go.AddComponent<CameraTargetEntity>();
        scene.Activate<CameraTargetEntity>(go);
        return *go.GetComponent<CameraTargetEntity>();
    }
    VirtualCameraEntity& Camera() {
        Platform::GameObject& go = scene.Inactive("VirtualCamera");
        Platform::FollowRig& rig = go.AddComponent<Platform::FollowRig>();
        // The designed offsets are set before the entity is activated, since those are the values
        // it is expected to remember as its originals.
        rig.SetFollowOffset({0, 9, -12});
        rig.SetTrackedObjectOffset({0, 1, 4});
        go.AddComponent<VirtualCameraEntity>();
        scene.Activate<VirtualCameraEntity>(go);
        return *go.GetComponent<VirtualCameraEntity>();
    }
    // Compares the distance between the points with the tolerance. Checks in the middle of a tween
    // pass a wider 0.05, as time advances in steps of 0.02 s.
    static void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
        EXPECT_NEAR(glm::distance(a, b), 0.0f, eps) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                                    << ", " << b.y << ", " << b.z << ")";
    }
    CameraScene scene;
};

TEST_F(CameraRig, TheTargetStaysOnTheTrackLineAtTheRunnersProgressPlusItsOffset) {
    CameraTargetEntity& target = Target();
    EXPECT_EQ(target.Offset(), Vector3(0, 0, 0));
    target.Calibrate({0, 0, 17});
    ExpectNear(target.GetTransform().Position(), {0, 0, 17});
    target.SetOffset({2, 0, 0});
    // The new offset is checked after the next Calibrate: progress (0, 0, 18) plus offset (2, 0,
    // 0) gives (2, 0, 18).
    target.Calibrate({0, 0, 18});
    ExpectNear(target.GetTransform().Position(), {2, 0, 18});
}

TEST_F(CameraRig, TheTargetsOffsetTweenWaitsThenMovesFromTheValueAtTheCall) {
    CameraTargetEntity& target = Target();
    target.UpdateOffsetWithAnimation(target.OriginalOffset() + Vector3(2, 0, 0), 1, 1);
    target.SetOffset({-1, 0, 0});  // changed during the delay: the tween still starts from 0
    // 1 s of delay plus half of the 1 s move. Out-quad at 0.5 is 0.75, so starting from 0 gives x
    // = 1.5. Starting from -1 would give 1.25, well outside the tolerance.
    scene.app.Advance(1.5, 0.02);
    const float t = Platform::EvaluateEase(Platform::Ease::OutQuad, 0.5f);
    ExpectNear(target.Offset(), {2 * t, 0, 0}, 0.05f);
    scene.app.Advance(0.6, 0.02);
    ExpectNear(target.Offset(), {2, 0, 0});
    // Makes the offset reached the new original, which later moves can be measured from.
    target.UpdateOriginalOffset();
    EXPECT_EQ(target.OriginalOffset(), Vector3(2, 0, 0));
}

TEST_F(CameraRig, ASecondOffsetTweenDoesNotStopTheFirstTheOneEndingLastWins) {
    CameraTargetEntity& target = Target();
    target.UpdateOffsetWithAnimation({-2, 0, 0}, 2, 0);  // ends at 2 s
    scene.app.Advance(0.5, 0.02);
    target.UpdateOffsetWithAnimation({2, 0, 0}, 0.5f, 0);  // ends at 1 s
    // The clock reaches 2.5 s. The second tween stops writing at 1 s, while the first goes on to 2
    // s and so sets the final value.
    scene.app.Advance(2.0, 0.02);
    ExpectNear(target.Offset(), {-2, 0, 0});
}

TEST_F(CameraRig, TheRigRemembersItsDesignedOffsetsAndReturnsExactlyToThem) {
    VirtualCameraEntity& camera = Camera();
    Platform::FollowRig& rig = *camera.VirtualCamera();
    EXPECT_EQ(camera.FollowStage(), &rig);
    EXPECT_EQ(camera.AimStage(), &rig);
    EXPECT_EQ(camera.OriginalFollowOffset(), Vector3(0, 9, -12));
    EXPECT_EQ(camera.OriginalTrackedObjectOffset(), Vector3(0, 1, 4));

    camera.UpdateFollowOffsetWithAnimation({0, 35, -30}, 2, 0.5f);
    // 0.5 s of delay plus 1 s of the 2 s move.
    scene.app.Advance(1.5, 0.02);  // half way through the move
    const float t = Platform::EvaluateEase(Platform::Ease::OutSine, 0.5f);
    ExpectNear(rig.FollowOffset(), Vector3(0, 9, -12) + (Vector3(0, 35, -30) - Vector3(0, 9, -12)) * t, 0.05f);
    scene.app.Advance(1.1, 0.02);
    ExpectNear(rig.FollowOffset(), {0, 35, -30});

    // Takes no target, as it goes back to the remembered original. The check is for exact
    // equality, so the tween must end on the target itself and not on a rounded sum.
    camera.UpdateFollowOffsetItsPositionWithAnimation(1, 0);
    scene.app.Advance(1.1, 0.02);
    EXPECT_EQ(rig.FollowOffset(), Vector3(0, 9, -12));
}

TEST_F(CameraRig, TheAimOffsetTweensTheSameWay) {
    VirtualCameraEntity& camera = Camera();
    Platform::FollowRig& rig = *camera.VirtualCamera();
    camera.UpdateTrackedObjectOffsetWithAnimation({0, 3, 0}, 1, 0);
    scene.app.Advance(0.5, 0.02);
    const float t = Platform::EvaluateEase(Platform::Ease::OutSine, 0.5f);
    ExpectNear(rig.TrackedObjectOffset(), Vector3(0, 1, 4) + (Vector3(0, 3, 0) - Vector3(0, 1, 4)) * t, 0.05f);
    scene.app.Advance(0.6, 0.02);
    ExpectNear(rig.TrackedObjectOffset(), {0, 3, 0});
    // Tweening the rig must leave the remembered original alone, or there would be no designed
    // offset to return to.
    EXPECT_EQ(camera.OriginalTrackedObjectOffset(), Vector3(0, 1, 4));
}

}  // namespace
}  // namespace Velmora::Game
