// Ray casts in 3D against box, sphere and capsule colliders, and in the flat 2D world.
#include "platform/app/application.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/game_object.h"

#include <gtest/gtest.h>

using namespace Velmora::Platform;

namespace {

// Places colliders in a scene and casts rays at them without running a physics step, so queries
// must see colliders as soon as they are added or turned. The 3D tests go through the static
// Physics calls, except where triggers are to be left out, which is asked of the world directly.
// The 2D test uses Physics2D and shows a different rule for rays that start inside a shape.
class Raycasts : public ::testing::Test {
protected:
    template <typename C, typename... A>
    C& Put(const char* name, Vector3 at, int layer, A&&... args) {
        // Layer and position are set before the collider is added; the remaining arguments go to
        // the collider's constructor.
        GameObject& go = GameObject::Create(app.Scenes().ActiveScene(), name);
        go.SetLayer(layer);
        go.GetTransform().SetPosition(at);
        return go.AddComponent<C>(std::forward<A>(args)...);
    }
    Application app;
    PhysicsWorld world{app};
};

}  // namespace

TEST_F(Raycasts, TheNearestSurfaceIsHitWithItsPointAndNormal) {
    // The capsule's straight part reaches 3 / 2 - 0.5 = 1 from its centre. With the centre at y =
    // -1.3 the ray passes 0.3 above the upper cap's centre, so it enters sqrt(0.25 - 0.09) = 0.4
    // in front of it, at 7.6. Dividing by the radius gives the normal (0, 0.6, -0.8).
    const struct { int shape; Vector3 at; float distance; Vector3 normal; } cases[] = {
        {0, {0, 0, 10}, 9.5f, {0, 0, -1}},  // unit box: front face
        {1, {0, 0, 6}, 5.0f, {0, 0, -1}},   // sphere of radius 1
        {2, {0, 0, 8}, 7.5f, {0, 0, -1}},   // upright capsule, radius 0.5: its side
        {2, {0, -0.9f, 8}, 7.5f, {0, 0, -1}},  // still its side, near the top of the straight part
        {2, {0, -1.3f, 8}, 7.6f, {0, 0.6f, -0.8f}},  // above the straight part: the upper cap
    };
    for (const auto& c : cases) {
        Application a;
        // Each case gets its own world, so earlier targets cannot be hit. The static call has to
        // reach this world, since the fixture's holds no colliders.
        PhysicsWorld w(a);
        GameObject& go = GameObject::Create(a.Scenes().ActiveScene(), "Target");
        go.GetTransform().SetPosition(c.at);
        if (c.shape == 0) go.AddComponent<BoxCollider>();
        if (c.shape == 1) go.AddComponent<SphereCollider>(1.0f);
        if (c.shape == 2) go.AddComponent<CapsuleCollider>(0.5f, 3.0f);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit)) << "shape " << c.shape;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << "shape " << c.shape;
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-4f) << "shape " << c.shape;
        // The ray starts at the origin along z, so the hit point is simply the distance on that
        // axis.
        EXPECT_NEAR(glm::length(hit.point - Vector3{0, 0, c.distance}), 0.0f, 1e-4f) << "shape " << c.shape;
        EXPECT_EQ(hit.collider, go.GetComponent<Collider>());
    }
}

TEST_F(Raycasts, MasksDistanceAndTriggersDecideWhatCounts) {
    Put<BoxCollider>("Near", {0, 0, 5}, 2);                     // Ignore Raycast
    Put<BoxCollider>("Trigger", {0, 0, 8}, 0, Vector3{1, 1, 1}, Vector3{0, 0, 0}, true);
    auto& far = Put<BoxCollider>("Far", {0, 0, 12}, 9);
    const Ray ray({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Trigger") << "the default mask skips Ignore Raycast";
    // Passing false leaves triggers out, so the ray goes on to the far box.
    ASSERT_TRUE(world.Raycast(ray, hit, PhysicsWorld::Infinity, LayerMask::DefaultRaycastLayers, false));
    EXPECT_EQ(hit.collider, &far);
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100, LayerMask::All));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Near");
    // The trigger's front face is at 7.5, just out of range, and the near box at 4.5 is masked
    // out.
    EXPECT_FALSE(Physics::Raycast(ray, 7.0f, LayerMask::Bit(9) | LayerMask::Bit(0)));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, -1})));
    // The box's far face is only 0.5 away, within the range of 1, so it is the start inside that
    // makes this a miss.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 12}, {0, 0, 1}), 1.0f, LayerMask::Bit(9))) << "a ray from inside hits nothing";
}

TEST_F(Raycasts, ARotatedBoxIsHitOnItsTurnedFace) {
    auto& box = Put<BoxCollider>("Box", {0, 0, 5}, 0, Vector3{2, 2, 2});
    box.GetTransform().SetEulerAngles({0, 45, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    // The half diagonal of a box of size 2 is the square root of 2. Two faces meet at that corner,
    // so no normal is checked until the next ray, which is moved aside to strike a single face.
    EXPECT_NEAR(hit.distance, 5.0f - std::sqrt(2.0f), 1e-4f);  // the corner comes first
    ASSERT_TRUE(Physics::Raycast(Ray({0.5f, 0, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(std::fabs(hit.normal.x), std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(hit.normal.z, -std::sqrt(0.5f), 1e-4f);
}

TEST_F(Raycasts, TwoDimensionalRaysHitBoxesAndCirclesAndStartInsideAtZero) {
    auto place = [&](const char* name, Vector3 at) -> GameObject& {
        GameObject& go = GameObject::Create(app.Scenes().ActiveScene(), name);
        go.GetTransform().SetPosition(at);
        return go;
    };
    auto& box = place("Box", {5, 0, 0}).AddComponent<BoxCollider2D>(Vector2{2, 2});
    auto& circle = place("Circle", {0, 4, 0}).AddComponent<CircleCollider2D>(1.0f);
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, &box);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
    // The fraction is the distance over the ray's length: 4 / 10.
    EXPECT_NEAR(hit.fraction, 0.4f, 1e-5f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);
    // The direction has length 2 but only its heading counts: the circle is still met at y = 4 - 1
    // = 3.
    hit = Physics2D::Raycast({0, 0}, {0, 2}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, &circle);
    EXPECT_NEAR(hit.point.y, 3.0f, 1e-5f);
    // Stops at 2.5, short of the circle's edge at 3.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}, 2.5f));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 10, LayerMask::Bit(5)));
    // Starts within the box, which spans 4 to 6 in x. In 2D this is a hit at distance 0, where the
    // 3D cast finds nothing.
    hit = Physics2D::Raycast({5, 0.5f}, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.distance, 0.0f);
    // Turned 45 degrees about z, the box's corner reaches further towards the origin.
    box.GetTransform().SetEulerAngles({0, 0, 45});
    hit = Physics2D::Raycast({0, 0}, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 5.0f - std::sqrt(2.0f), 1e-4f);
}
