// Where a touch lands: the world point under the pointer, read the way the drag controls want it.
#include "utils/camera_helper.h"

#include "platform/scene/scene_system.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Velmora;
using namespace Velmora::Platform;

TEST(TouchPoint, OrthographicIsTheWorldPointUnderThePointer) {
    SceneSystem scenes;
    Camera& camera = GameObject::Create(scenes.ActiveScene(), "Camera").AddComponent<Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(5);
    camera.SetScreenSize(100, 200);  // half height 5, half width 2.5
    camera.GetTransform().SetPosition({3, 4, -10});
    const struct { Vector2 pointer; Vector2 expected; } cases[] = {
        {{50, 100}, {3, 4}}, {{100, 200}, {5.5f, 9}}, {{0, 0}, {0.5f, -1}}, {{75, 50}, {4.25f, 1.5f}},
    };
    for (const auto& c : cases) {
        const Vector2 p = Utils::CameraHelper::GetTouchPoint(camera, c.pointer);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.pointer.x << ", " << c.pointer.y;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.pointer.x << ", " << c.pointer.y;
    }
}

TEST(TouchPoint, PerspectiveMirrorsThePointAtTheCamerasLocalDepth) {
    const float t = std::tan(30 * Math::Deg2Rad);  // field of view 60
    // Camera at local (1, 2, -10); the point under p at depth lz = -10 lies behind it:
    // w = world camera + (nx · t · aspect · lz, ny · t · lz, lz), read as (-w.x, 2·ly - w.y).
    const struct { const char* name; Vector3 parent; Vector2 pointer; Vector2 expected; } cases[] = {
        {"centre", {0, 0, 0}, {50, 100}, {-1, 2}},
        {"top right", {0, 0, 0}, {100, 200}, {-(1 - t * 0.5f * 10), 4 - (2 - t * 10)}},
        {"bottom left", {0, 0, 0}, {0, 0}, {-(1 + t * 0.5f * 10), 4 - (2 + t * 10)}},
        // Under a raised parent the world point rises with it, but ly stays the local 2.
        {"under a parent", {0, 3, 0}, {50, 100}, {-1, 4 - 5}},
    };
    for (const auto& c : cases) {
        SceneSystem scenes;
        GameObject& rig = GameObject::Create(scenes.ActiveScene(), "Rig");
        rig.GetTransform().SetPosition(c.parent);
        GameObject& object = GameObject::Create(rig.GetTransform(), "Camera");
        object.GetTransform().SetLocalPosition({1, 2, -10});
        Camera& camera = object.AddComponent<Camera>();
        camera.SetScreenSize(100, 200);
        const Vector2 p = Utils::CameraHelper::GetTouchPoint(camera, c.pointer);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f) << c.name;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f) << c.name;
    }
}
