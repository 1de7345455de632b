/*
 * Checks the camera's conversions between screen and world against each other, against the
 * transform's axes and against the projection and view matrices. A screen point holds pixels in x
 * and y, counted from the bottom left, and the distance along the camera's forward in z. Each test
 * builds its own fixture with a moved and tilted camera; the round trip and the matrix test run in
 * both projections.
 */
#include "platform/camera/camera.h"
#include "platform/scene/scene_system.h"

#include <gtest/gtest.h>

#include <string>

using namespace Velmora::Platform;

namespace {

// Members are built in the order they are declared: the scene system must come first because the
// object is created in its active scene, and the object must precede its camera.
struct CameraFixture {
    SceneSystem scenes;
    Screen screen{540, 960, 326};
    GameObject& object = GameObject::Create(scenes.ActiveScene(), "Main Camera");
    Camera& camera = object.AddComponent<Camera>();
    CameraFixture() {
        camera.SetScreen(&screen);
        object.GetTransform().SetPosition({1, 10, -8});
        object.GetTransform().SetEulerAngles({30, 15, 0});
    }
};

std::string Str(const Vector3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

}  // namespace

TEST(CameraScreenPoints, ScreenToWorldAndBackRoundTrips) {
    for (const bool ortho : {false, true}) {
        CameraFixture f;
        f.camera.SetOrthographic(ortho);
        const Vector3 points[] = {{0, 0, 1}, {270, 480, 10}, {540, 960, 25}, {13, 900, 3.5f}, {500, 20, 80}};
        for (const auto& s : points) {
            const Vector3 world = f.camera.ScreenToWorldPoint(s);
            const Vector3 back = f.camera.WorldToScreenPoint(world);
            EXPECT_LT(glm::length(back - s), 2e-3f) << (ortho ? "ortho " : "persp ") << Str(s) << " -> " << Str(back);
        }
    }
}

TEST(CameraScreenPoints, DepthIsDistanceAlongTheCameraForward) {
    CameraFixture f;
    const Transform& t = f.object.GetTransform();
    const Vector3 centre = f.camera.ScreenToWorldPoint({270, 480, 12});
    EXPECT_LT(glm::length(centre - (t.Position() + t.Forward() * 12.0f)), 1e-4f) << Str(centre);
    // The top edge at depth d is d·tan(fov/2) above the centre, along the camera's up.
    const Vector3 top = f.camera.ScreenToWorldPoint({270, 960, 12});
    // 30° is half of a 60° vertical field of view. The fixture leaves that angle unset, so this
    // also pins the default: 12·tan(30°) is about 6.93.
    EXPECT_NEAR(glm::dot(top - centre, t.Up()), 12.0f * std::tan(30.0f * Math::Deg2Rad), 1e-4f);
    // Screen x grows to the camera's right (+x in the left-handed world when unrotated).
    const Vector3 right = f.camera.ScreenToWorldPoint({540, 480, 12});
    EXPECT_GT(glm::dot(right - centre, t.Right()), 0.0f);
}

TEST(CameraScreenPoints, RendererMatricesAgreeWithScreenConversion) {
    for (const bool ortho : {false, true}) {
        CameraFixture f;
        f.camera.SetOrthographic(ortho);
        const Vector3 world = f.camera.ScreenToWorldPoint({100, 700, 40});
        const glm::vec4 clip = f.camera.ProjectionMatrix() * f.camera.ViewMatrix() * glm::vec4(world, 1.0f);
        // Dividing by w gives -1 to 1 across the screen; x = 100 of 540 is about -0.63, and the
        // lines below map it back to pixels.
        const Vector3 ndc = Vector3(clip) / clip.w;
        EXPECT_NEAR((ndc.x + 1) * 0.5f * 540, 100, 1e-2f) << ortho;
        EXPECT_NEAR((ndc.y + 1) * 0.5f * 960, 700, 1e-2f) << ortho;
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
    }
}

TEST(CameraScreenPoints, RayPassesThroughTheScreenPoint) {
    CameraFixture f;
    const Ray ray = f.camera.ScreenPointToRay({400, 200, 0});
    const Vector3 far = f.camera.ScreenToWorldPoint({400, 200, 50});
    const Vector3 toFar = far - ray.origin;
    // The cross product vanishes for opposite directions too, so the dot product below must rule
    // out a ray that points backwards.
    EXPECT_LT(glm::length(glm::cross(ray.direction, glm::normalize(toFar))), 1e-4f);
    EXPECT_GT(glm::dot(ray.direction, toFar), 0.0f);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
}
