// A collider keeps its world shape between steps while nothing moves it; every change that
// can move or reshape it must show in the next read, the ray casts and the trigger pass.
#include "platform/app/application.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/game_object.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Velmora::Platform;

// Applies a chain of changes to a box collider, its object and its parents, and compares the world
// bounds read after each one with values worked out by hand. A capsule is then reshaped in the
// same way. No physics step runs in between, so each read must notice the change by itself.
TEST(ColliderWorldShape, FollowsEveryChangeOfPoseScaleAndGeometry) {
    Application app;
    PhysicsWorld world{app};
    GameObject& holder = GameObject::Create(app.Scenes().ActiveScene(), "Holder");
    GameObject& go = GameObject::Create(holder.GetTransform(), "Box");
    auto& box = go.AddComponent<BoxCollider>(Vector3{1, 1, 1});
    GameObject& other = GameObject::Create(app.Scenes().ActiveScene(), "Other");
    auto& capsule = GameObject::Create(app.Scenes().ActiveScene(), "Capsule").AddComponent<CapsuleCollider>(0.5f, 2.0f, 1);
    // The changes add up, so the order of the cases matters. After the parent scales by 2, the
    // centre is 3 + 0 in x and 2 x 2 = 4 in z, with half size 1.
    const struct { const char* change; std::function<void()> apply; Vector3 min, max; } cases[] = {
        {"as placed", [] {}, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"its object moves", [&] { go.GetTransform().SetLocalPosition({0, 0, 2}); }, {-0.5f, -0.5f, 1.5f}, {0.5f, 0.5f, 2.5f}},
        {"its parent moves", [&] { holder.GetTransform().SetPosition({3, 0, 0}); }, {2.5f, -0.5f, 1.5f}, {3.5f, 0.5f, 2.5f}},
        {"its parent scales", [&] { holder.GetTransform().SetLocalScale({2, 2, 2}); }, {2, -1, 3}, {4, 1, 5}},
        {"it grows", [&] { box.SetSize({2, 1, 1}); }, {1, -1, 3}, {5, 1, 5}},
        {"its centre moves", [&] { box.SetCenter({0, 1, 0}); }, {1, 1, 3}, {5, 3, 5}},
        {"it changes parent", [&] { go.GetTransform().SetParent(&other.GetTransform(), false); }, {-1, 0.5f, 1.5f}, {1, 1.5f, 2.5f}},
        {"its new parent turns", [&] { other.GetTransform().SetLocalEulerAngles({0, 90, 0}); }, {1.5f, 0.5f, -1}, {2.5f, 1.5f, 1}},
    };
    for (const auto& c : cases) {
        c.apply();
        // Read anew for each case, as the shape may have been rebuilt since the last one.
        const WorldShape& s = box.ComputeWorldShape();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(s.aabbMin[i], c.min[i], 1e-4f) << c.change << " axis " << i;
            EXPECT_NEAR(s.aabbMax[i], c.max[i], 1e-4f) << c.change << " axis " << i;
        }
    }
    // Reshaping a capsule shows too.
    EXPECT_NEAR(capsule.ComputeWorldShape().aabbMax.y, 1.0f, 1e-4f);
    capsule.SetHeight(4.0f);
    EXPECT_NEAR(capsule.ComputeWorldShape().aabbMax.y, 2.0f, 1e-4f);
    // Direction 0 lies along x and 1 along y, so the half height of 2 moves to the x axis.
    capsule.SetDirection(0);
    EXPECT_NEAR(capsule.ComputeWorldShape().aabbMax.x, 2.0f, 1e-4f);
}
