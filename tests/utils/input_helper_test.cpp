// What is under the pointer: the camera's ray through it, on one layer by number.
#include "utils/input_helper.h"

#include "platform/app/application.h"
#include "platform/camera/screen.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/physics_world.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Velmora;
using namespace Velmora::Platform;

namespace {

// An empty marker that lets the templated calls look for a component that some of the hit objects
// have and others lack.
class Wanted : public Component {};

class PointerHits : public ::testing::Test {
protected:
    PointerHits() {
        camera.SetScreenSize(100, 200);  // centre (50, 100)
    }
    // Sets the layer and the world position but adds no collider, so a test chooses the shape
    // itself.
    GameObject& Put(const char* name, Vector3 at, int layer) {
        GameObject& go = GameObject::Create(app.Scenes().ActiveScene(), name);
        go.SetLayer(layer);
        go.GetTransform().SetPosition(at);
        return go;
    }
    // Comes first because the physics world and the camera are both created from it.
    Application app;
    PhysicsWorld world{app};
    Camera& camera = GameObject::Create(app.Scenes().ActiveScene(), "Camera").AddComponent<Camera>();
};

}  // namespace

// The camera stays at the origin here and looks along +z, so the centre pointer (50, 100) sends
// its ray through both objects.
TEST_F(PointerHits, In3DTheObjectUnderThePointerOnTheLayer) {
    GameObject& box = Put("Box", {0, 0, 10}, 5);
    box.AddComponent<BoxCollider>();
    Wanted& wanted = box.AddComponent<Wanted>();
    GameObject& plain = Put("Plain", {0, 0, 30}, 7);
    plain.AddComponent<BoxCollider>();

    // Layer 37 finds the box because 37 - 32 = 5. Plain is straight behind the box, yet layer 7
    // reaches it, as colliders on other layers don't block the ray.
    const struct { const char* name; Vector2 pointer; int layer; GameObject* object; Wanted* component; } cases[] = {
        {"under the pointer", {50, 100}, 5, &box, &wanted},
        {"layer numbers wrap at 32", {50, 100}, 37, &box, &wanted},
        {"another layer", {50, 100}, 6, nullptr, nullptr},
        {"nothing under the pointer", {0, 0}, 5, nullptr, nullptr},
        {"hit without the component", {50, 100}, 7, &plain, nullptr},
    };
    for (const auto& c : cases) {
        // A fresh hit for each case, so a collider left from the previous one can't satisfy the
        // check below.
        RaycastHit hit;
        GameObject* object = Utils::InputHelper::HitRaycast3D(camera, c.pointer, c.layer, hit);
        EXPECT_EQ(object, c.object) << c.name;
        EXPECT_EQ(hit.collider != nullptr, object != nullptr) << c.name << ": the hit is filled exactly when something was hit";
        // The templated form gives the component, not the object, and null when the object that
        // was hit doesn't have it, as with Plain.
        EXPECT_EQ(Utils::InputHelper::HitRaycast3D<Wanted>(camera, c.pointer, c.layer, hit), c.component) << c.name;
    }
    RaycastHit hit;
    ASSERT_EQ(Utils::InputHelper::HitRaycast3D(camera, Vector2{50, 100}, 7, hit), &plain);
    // Plain is centred at z = 30 and its near face is half a unit closer, at 29.5. The distance
    // counts from the near plane, so that plane's offset is taken off.
    EXPECT_NEAR(hit.distance, 29.5f - camera.NearClipPlane(), 1e-3f) << "no distance limit; the ray starts at the near plane";
}

// Here the finger input is passed in place of a pointer position. The touch begins in the corner,
// where the ray misses the box, and hits once the finger has moved to the centre.
TEST_F(PointerHits, TheFingersPointerIsWhereItLastTouched) {
    Screen screen(100, 200);
    FingerInput input(app, screen);
    GameObject& box = Put("Box", {0, 0, 10}, 5);
    box.AddComponent<BoxCollider>();
    RaycastHit hit;
    input.TouchBegan(0, {0, 0});
    input.Dispatch();
    EXPECT_EQ(Utils::InputHelper::HitRaycast3D(camera, input, 5, hit), nullptr);
    input.TouchMoved(0, {50, 100});
    input.Dispatch();
    EXPECT_EQ(Utils::InputHelper::HitRaycast3D(camera, input, 5, hit), &box);
}

TEST_F(PointerHits, In2DTheColliderWhereThePointersRayCrossesTheFlatWorld) {
    camera.GetTransform().SetPosition({0, 0, -10});
    // A quarter of the way in from the right edge, the perspective ray crosses z = 0 at
    // x = 0.5 · tan 30° · aspect 0.5 · 10; near the camera it is still close to x = 0.
    const float x = 0.5f * std::tan(30 * Math::Deg2Rad) * 0.5f * 10;
    // x comes to about 1.44, so with radius 0.3 the disc spans roughly 1.14 to 1.74. The ray
    // through the screen centre crosses at x = 0 and misses it.
    GameObject& disc = Put("Disc", {x, 0, 0}, 5);
    disc.AddComponent<CircleCollider2D>(0.3f);
    Wanted& wanted = disc.AddComponent<Wanted>();
    GameObject& dot = Put("Dot", {1, 2, 0}, 5);
    dot.AddComponent<CircleCollider2D>(0.5f);

    // Pointer (70, 140) is 0.4 of the way from the centre to the edge on both axes: 0.4 · 2.5 = 1
    // and 0.4 · 5 = 2, the dot's position. Layer 69 wraps to 5, since 69 - 64 = 5.
    const struct { const char* name; bool ortho; Vector2 pointer; int layer; GameObject* object; } cases[] = {
        {"perspective, off centre", false, {75, 100}, 5, &disc},
        {"perspective, another layer", false, {75, 100}, 6, nullptr},
        {"perspective, empty space", false, {50, 100}, 5, nullptr},
        {"orthographic", true, {70, 140}, 5, &dot},  // size 5, aspect 0.5: (1, 2)
        {"orthographic, wrapped layer", true, {70, 140}, 69, &dot},
        {"orthographic, empty space", true, {50, 100}, 5, nullptr},
    };
    for (const auto& c : cases) {
        // The cases share one camera, so each sets the projection it needs.
        camera.SetOrthographic(c.ortho);
        RaycastHit2D hit;
        EXPECT_EQ(Utils::InputHelper::HitRaycast2D(camera, c.pointer, c.layer, hit), c.object) << c.name;
        EXPECT_EQ(static_cast<bool>(hit), c.object != nullptr) << c.name;
    }
    // The last case left the camera orthographic, and the disc is under (75, 100) only in
    // perspective.
    camera.SetOrthographic(false);
    RaycastHit2D hit;
    EXPECT_EQ(Utils::InputHelper::HitRaycast2D<Wanted>(camera, Vector2{75, 100}, 5, hit), &wanted);
    camera.SetOrthographic(true);
    EXPECT_EQ(Utils::InputHelper::HitRaycast2D<Wanted>(camera, Vector2{70, 140}, 5, hit), nullptr) << "the dot has none";
}
