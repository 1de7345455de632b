// Ray casts for a component: hit, miss, no component, wrong layer, limited distance, in 3D and 2D.
#include "utils/ray_helper.h"

#include "platform/app/application.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/physics_world.h"

#include <gtest/gtest.h>

using namespace Velmora;
using namespace Velmora::Platform;

namespace {

// Holds no data: the casts are judged by the address of the instance they return.
class Wanted : public Component {};

class RayCastsForComponents : public ::testing::Test {
protected:
    // The position is a world position even under a parent. B is put at (10, 0, 5) below Holder at
    // (10, 0, 0), and the ray along x = 10 has to meet it, which it would not if the offsets added
    // up to x = 20.
    GameObject& Put(const char* name, Vector3 at, int layer, Transform* parent = nullptr) {
        GameObject& go = parent ? GameObject::Create(*parent, name) : GameObject::Create(app.Scenes().ActiveScene(), name);
        go.SetLayer(layer);
        go.GetTransform().SetPosition(at);
        return go;
    }
    Application app;
    // Built from app, so it has to be declared after it: members are constructed in this order and
    // destroyed in reverse.
    PhysicsWorld world{app};
    Wanted stray;  // what the output holds before each cast, to see it cleared
};

}  // namespace

TEST_F(RayCastsForComponents, In3DTrueOnlyWhenTheHitHasTheComponent) {
    // The objects stand in columns at x = 0, 10, 20 and 30, and the rays run along +z from z = 0,
    // so a case picks its target by x alone. Holder has no collider, which leaves B as the thing
    // to hit at x = 10.
    GameObject& a = Put("A", {0, 0, 5}, 3);
    a.AddComponent<BoxCollider>();
    Wanted& onA = a.AddComponent<Wanted>();
    GameObject& holder = Put("Holder", {10, 0, 0}, 4);
    Wanted& onHolder = holder.AddComponent<Wanted>();
    Put("B", {10, 0, 5}, 4, &holder.GetTransform()).AddComponent<BoxCollider>();
    GameObject& far = Put("Far", {20, 0, 50}, 3);
    far.AddComponent<BoxCollider>();
    Wanted& onFar = far.AddComponent<Wanted>();
    GameObject& ignored = Put("Ignored", {30, 0, 5}, LayerMask::IgnoreRaycastLayer);
    ignored.AddComponent<BoxCollider>();
    Wanted& onIgnored = ignored.AddComponent<Wanted>();

    // Must differ from the layer numbers in the table; being negative is not enough, because -29
    // is passed on as a real layer.
    constexpr int Any = -100;  // the overload without distance and layer
    // expected is the component and hitName the object struck. They part for B, where the search
    // fails but the hit is still reported. Layers count modulo 32: 35 - 32 = 3 and -29 + 32 = 3,
    // both A's layer. Far, at z = 50, is out of reach at 10 and within it at 100. The zero
    // distances go with Any and are not passed on.
    const struct { const char* name; float x; float maxDistance; int layer; bool inParent; Wanted* expected; const char* hitName; } cases[] = {
        {"hit, default layers", 0, 0, Any, false, &onA, "A"},
        {"hit on its layer within reach", 0, 10, 3, false, &onA, "A"},
        {"layer numbers wrap at 32", 0, 10, 35, false, &onA, "A"},
        {"negative layer numbers wrap like bits", 0, 10, -29, false, &onA, "A"},
        {"wrong layer", 0, 100, 4, false, nullptr, nullptr},
        {"hit without the component", 10, 0, Any, false, nullptr, "B"},
        {"the component on an ancestor", 10, 0, Any, true, &onHolder, "B"},
        {"the ancestor's on its layer", 10, 100, 4, true, &onHolder, "B"},
        {"the hit's own component comes first", 0, 0, Any, true, &onA, "A"},
        {"beyond the distance", 20, 10, 3, false, nullptr, nullptr},
        {"within a longer distance", 20, 100, 3, false, &onFar, "Far"},
        {"default layers skip Ignore Raycast", 30, 0, Any, false, nullptr, nullptr},
        {"Ignore Raycast asked for by number", 30, 100, LayerMask::IgnoreRaycastLayer, false, &onIgnored, "Ignored"},
        {"nothing there", 40, 0, Any, false, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const Ray ray({c.x, 0, 0}, {0, 0, 1});
        Wanted* found = &stray;
        RaycastHit hit;
        // Not a real collider, only a non-null address to be overwritten: a miss must turn it into
        // null, so a cast that left hit alone would fail.
        hit.collider = reinterpret_cast<Collider*>(&stray);
        bool ok = false;
        if (c.layer == Any)
            ok = c.inParent ? Utils::RayHelper::RaycastForComponentInParent(ray, found, hit)
                            : Utils::RayHelper::RaycastForComponent(ray, found, hit);
        else
            ok = c.inParent ? Utils::RayHelper::RaycastForComponentInParent(ray, c.maxDistance, c.layer, found, hit)
                            : Utils::RayHelper::RaycastForComponent(ray, c.maxDistance, c.layer, found, hit);
        EXPECT_EQ(ok, c.expected != nullptr) << c.name;
        EXPECT_EQ(found, c.expected) << c.name;
        if (c.hitName) {
            ASSERT_NE(hit.collider, nullptr) << c.name;
            EXPECT_EQ(hit.collider->GetGameObject().Name(), c.hitName) << c.name;
        } else {
            EXPECT_EQ(hit.collider, nullptr) << c.name << ": a miss leaves no hit";
        }
    }
}

TEST_F(RayCastsForComponents, In2DAlongTheRaysXYOnOneLayer) {
    // The box is 2 high around y = 5, so its near edge is at y = 4: a ray from y = 0 meets it
    // within 10 but not within 3.
    GameObject& a = Put("A", {0, 5, 0}, 3);
    a.AddComponent<BoxCollider2D>(Vector2{2, 2});
    Wanted& onA = a.AddComponent<Wanted>();
    GameObject& holder = Put("Holder", {10, 0, 0}, 4);
    Wanted& onHolder = holder.AddComponent<Wanted>();
    Put("B", {10, 5, 0}, 4, &holder.GetTransform()).AddComponent<CircleCollider2D>(1.0f);

    // Direction (0, 1, 5) still points along +y once z is dropped, while (0, 0, 1) leaves no
    // direction and must miss. The hit flag is kept apart from expected because B is struck
    // without having a Wanted.
    const struct { const char* name; Vector3 origin; Vector3 direction; float maxDistance; int layer; bool inParent; Wanted* expected; bool hit; } cases[] = {
        {"hit within reach", {0, 0, 7}, {0, 1, 0}, 10, 3, false, &onA, true},
        {"the ray's z plays no part", {0, 0, -40}, {0, 1, 5}, 10, 35, false, &onA, true},
        {"beyond the distance", {0, 0, 0}, {0, 1, 0}, 3, 3, false, nullptr, false},
        {"wrong layer", {0, 0, 0}, {0, 1, 0}, 10, 4, false, nullptr, false},
        {"no (x, y) direction", {0, 0, 0}, {0, 0, 1}, 10, 3, false, nullptr, false},
        {"hit without the component", {10, 0, 0}, {0, 1, 0}, 10, 4, false, nullptr, true},
        {"the component on an ancestor", {10, 0, 0}, {0, 1, 0}, 10, 4, true, &onHolder, true},
    };
    for (const auto& c : cases) {
        const Ray ray(c.origin, c.direction);
        Wanted* found = &stray;
        RaycastHit2D hit;
        const bool ok = c.inParent ? Utils::RayHelper::RaycastForComponentInParent2D(ray, c.maxDistance, c.layer, found, hit)
                                   : Utils::RayHelper::RaycastForComponent2D(ray, c.maxDistance, c.layer, found, hit);
        EXPECT_EQ(ok, c.expected != nullptr) << c.name;
        EXPECT_EQ(found, c.expected) << c.name;
        EXPECT_EQ(static_cast<bool>(hit), c.hit) << c.name;
    }
}
