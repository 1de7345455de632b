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

// Moves, scales and reshapes one box in sequence and compares its world bounds after each change
// with bounds worked out by hand.
TEST(ColliderWorldShape, FollowsEveryChangeOfPoseScaleAndGeometry) {
    Application app;
    PhysicsWorld world{app};
    GameObject& holder = GameObject::Create(app.Scenes().ActiveScene(), "Holder");
    GameObject& go = GameObject::Create(holder.GetTransform(), "Box");
    auto& box = go.AddComponent<BoxCollider>(Vector3{1, 1, 1});
    GameObject& other = GameObject::Create(app.Scenes().ActiveScene(), "Other");
    auto& capsule = GameObject::Create(app.Scenes().ActiveScene(), "Capsule").AddComponent<CapsuleCollider>(0.5f, 2.0f, 1);
    // The changes add up, so the order of the rows matters. With the object at local z 2 under a
    // parent at x 3, scaling the parent by 2 puts the centre at (3, 0, 4) with half size 1.
    // Reparenting with false keeps the local position (0, 0, 2) and drops that scale; with the
    // box's own centre at y 1, the world centre is (0, 1, 2). The last turn of 90 degrees about y
    // takes it to (2, 1, 0) and swaps the x and z extents.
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
        // Reading after every change means a shape has already been worked out when the next
        // change comes, so a stale one would show up as the previous row's bounds.
        const WorldShape& s = box.ComputeWorldShape();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(s.aabbMin[i], c.min[i], 1e-4f) << c.change << " axis " << i;
            EXPECT_NEAR(s.aabbMax[i], c.max[i], 1e-4f) << c.change << " axis " << i;
        }
    }
    // Reshaping a capsule shows too.
    EXPECT_NEAR(capsule.ComputeWorldShape().aabbMax.y, 1.0f, 1e-4f);
    // Height is the full length with the round ends included: 2 reaches 1 above the centre, 4
    // reaches 2. Direction 1 lies along y, and switching to 0 below lays the same length along x.
    capsule.SetHeight(4.0f);
    EXPECT_NEAR(capsule.ComputeWorldShape().aabbMax.y, 2.0f, 1e-4f);
    capsule.SetDirection(0);
    EXPECT_NEAR(capsule.ComputeWorldShape().aabbMax.x, 2.0f, 1e-4f);
}

// A collider that only moves carries its shape along instead of building it again; the
// result must be the very shape a fresh build at the same pose gives, bit for bit, or
// the trigger pass would drift from run to run with what moved when.
TEST(ColliderWorldShape, AShapeCarriedAlongByMovesIsTheShapeBuiltAfreshThere) {
    const Quaternion turned = Math::Euler({10, 37, -25});
    // Each row's function adds an identical collider to whatever object it is given, so the moved
    // and the fresh one differ only in how they reached their pose.
    const struct {
        const char* name;
        std::function<Collider&(GameObject&)> add;
        Quaternion rotation;
    } cases[] = {
        {"box", [](GameObject& go) -> Collider& { return go.AddComponent<BoxCollider>(Vector3{1.2f, 6, 1.2f}); }, {1, 0, 0, 0}},
        {"turned box off centre",
         [](GameObject& go) -> Collider& { return go.AddComponent<BoxCollider>(Vector3{3, 1.2f, 0.5f}, Vector3{0, 1, 0.3f}); }, turned},
        {"sphere off centre", [](GameObject& go) -> Collider& { return go.AddComponent<SphereCollider>(0.45f, Vector3{0.2f, 0, 0}); },
         turned},
        {"turned capsule along z",
         [](GameObject& go) -> Collider& { return go.AddComponent<CapsuleCollider>(0.45f, 2.0f, 2, Vector3{0, 1, 0}); }, turned},
    };
    // The moves build on each other. Most of these values have no exact binary form, so rounding
    // errors would pile up in a shape that was merely shifted by each move.
    const Vector3 moves[] = {{0.1f, 0, 0.24f}, {-0.37f, 0.01f, 0.24f}, {3.3f, 0, -17}, {0.001f, 0, 1e-4f}};
    for (const auto& c : cases) {
        Application app;
        PhysicsWorld world{app};
        Scene& scene = app.Scenes().ActiveScene();
        GameObject& moving = GameObject::Create(scene, "Moving");
        moving.GetTransform().SetLocalScale({0.6f, 0.08f, 0.6f});
        moving.GetTransform().SetRotation(c.rotation);
        Collider& carried = c.add(moving);
        // This first read builds a shape before anything moves. Without it the first comparison
        // would have no earlier shape to carry along.
        carried.ComputeWorldShape();
        for (const Vector3& move : moves) {
            moving.GetTransform().Translate(move, Space::World);
            const WorldShape& s = carried.ComputeWorldShape();
            GameObject& fresh = GameObject::Create(scene, "Fresh");
            fresh.GetTransform().SetLocalScale({0.6f, 0.08f, 0.6f});
            // The pose is copied from the moving object, not summed again from the moves, so both
            // shapes start from the same rounded floats.
            fresh.GetTransform().SetPositionAndRotation(moving.GetTransform().Position(), moving.GetTransform().Rotation());
            const WorldShape& f = c.add(fresh).ComputeWorldShape();
            // Compares exactly, with no tolerance, so a difference in the last bit of a coordinate
            // fails the case.
            const auto same = [](const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
            EXPECT_TRUE(same(s.center, f.center) && same(s.aabbMin, f.aabbMin) && same(s.aabbMax, f.aabbMax) &&
                        same(s.p0, f.p0) && same(s.p1, f.p1) && same(s.half, f.half) && s.radius == f.radius &&
                        same(s.axes[0], f.axes[0]) && same(s.axes[1], f.axes[1]) && same(s.axes[2], f.axes[2]))
                << c.name << " after moving by " << move.x << "," << move.y << "," << move.z;
        }
    }
}
