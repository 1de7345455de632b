// Rigid bodies as the challenges use them: gravity on and off, thrown velocities,
// the angular-speed limit, forces, kinematic moves and the layer matrix, with poses
// written back to the transforms after every fixed step.
#include "platform/app/application.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/game_object.h"

#include <gtest/gtest.h>

using namespace Velmora::Platform;

namespace {

// Gives each test its own application and physics world. The floor's top face lies at y = 0
// (centre -0.5, half height 0.5), so a ball of radius 0.5 at rest on it has its centre at y = 0.5,
// the height many tests expect.
class RigidBodies : public ::testing::Test {
protected:
    // There is no Rigidbody here, only a collider, which makes the floor a static solid.
    GameObject& Floor(int layer = 0) {
        GameObject& go = GameObject::Create(app.Scenes().ActiveScene(), "Floor");
        go.SetLayer(layer);
        go.GetTransform().SetPosition({0, -0.5f, 0});
        go.AddComponent<BoxCollider>(Vector3{20, 1, 20});
        return go;
    }
    Rigidbody& Ball(Vector3 at, int layer = 0) {
        GameObject& go = GameObject::Create(app.Scenes().ActiveScene(), "Ball");
        go.SetLayer(layer);
        go.GetTransform().SetPosition(at);
        go.AddComponent<SphereCollider>(0.5f);
        return go.AddComponent<Rigidbody>();
    }
    // One step is 0.02 seconds, so 50 steps are one second.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) app.Step();
    }

    Application app;
    // Members are built in order and destroyed in reverse, so the world is made from an existing
    // application and goes before it does.
    PhysicsWorld world{app};
};

}  // namespace

TEST_F(RigidBodies, ABodyFallsOntoAStaticColliderAndFallsAsleepThere) {
    Floor();
    Rigidbody& ball = Ball({0, 3, 0});
    Steps(10);
    EXPECT_LT(ball.GetTransform().Position().y, 3.0f) << "the pose is written back to the transform";
    EXPECT_LT(ball.Velocity().y, 0.0f);
    // The 2.5 units down to the floor take about 0.7 seconds, or 36 steps; the rest of these four
    // seconds is for settling and falling asleep.
    Steps(200);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_TRUE(ball.IsSleeping());
    ball.SetVelocity({0, 5, 0});
    EXPECT_FALSE(ball.IsSleeping()) << "a thrown body wakes";
}

TEST_F(RigidBodies, GravityOffHoldsABodyInPlaceUntilItIsSwitchedOn) {
    Rigidbody& ball = Ball({0, 3, 0});
    ball.SetUseGravity(false);
    Steps(50);
    EXPECT_FLOAT_EQ(ball.GetTransform().Position().y, 3.0f);
    ball.SetUseGravity(true);
    Steps(50);  // one second of free fall: about 4.9 units
    EXPECT_NEAR(ball.GetTransform().Position().y, 3.0f - 4.9f, 0.15f);
}

TEST_F(RigidBodies, AngularSpeedIsHeldToEachBodysLimit) {
    // The middle row stays under its limit and must keep its speed. The last one shows that the
    // limit belongs to the body, since the same 8400 is held to 120 instead of 50.
    const struct { float limit; float set; float expected; } cases[] = {
        {50, 8400, 50}, {50, 30, 30}, {120, 8400, 120},
    };
    for (const auto& c : cases) {
        Rigidbody& ball = Ball({0, 10, 0});
        ball.SetUseGravity(false);
        // Drag would slow the spin as well, and the result could then no longer be put down to the
        // limit alone.
        ball.SetAngularDrag(0);
        ball.SetMaxAngularVelocity(c.limit);
        ball.SetAngularVelocity({0, 0, c.set});
        app.Step();
        EXPECT_NEAR(glm::length(ball.AngularVelocity()), c.expected, 1e-3f * c.expected) << "limit " << c.limit;
        // The next ball starts at the same point, so this one has to be gone at once or the two
        // would overlap.
        Object::DestroyImmediate(&ball.GetGameObject());
    }
}

TEST_F(RigidBodies, ForceModesChangeVelocityByTheirOwnRules) {
    const struct { ForceMode mode; Vector3 expected; } cases[] = {
        {ForceMode::VelocityChange, {2, 0, 0}},   // as given
        {ForceMode::Impulse, {1, 0, 0}},          // / mass 2
        {ForceMode::Acceleration, {0.04f, 0, 0}}, // x one step
        {ForceMode::Force, {0.02f, 0, 0}},        // / mass 2, x one step
    };
    for (const auto& c : cases) {
        Rigidbody& ball = Ball({0, 10, 0});
        ball.SetUseGravity(false);
        ball.SetMass(2);
        ball.AddForce({2, 0, 0}, c.mode);
        // Exactly one step, so the modes that act over time are applied once: 2 * 0.02 = 0.04 for
        // Acceleration and 2 / 2 * 0.02 = 0.02 for Force.
        app.Step();
        const Vector3 v = ball.Velocity();
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << static_cast<int>(c.mode);
        Object::DestroyImmediate(&ball.GetGameObject());
    }
}

TEST_F(RigidBodies, MovingTheTransformTeleportsADynamicBody) {
    Rigidbody& ball = Ball({0, 3, 0});
    ball.SetUseGravity(false);
    // Lets the simulation take up the body at its first position, so the step after the move could
    // wrongly write that old pose back over the new one.
    app.Step();
    ball.GetTransform().SetPosition({5, 1, 2});
    app.Step();
    EXPECT_NEAR(glm::length(ball.GetTransform().Position() - Vector3{5, 1, 2}), 0.0f, 1e-4f);
}

TEST_F(RigidBodies, AKinematicBodyMovedByGameCodePushesADynamicOne) {
    Floor();
    Rigidbody& ball = Ball({0, 0.5f, 0});
    GameObject& pusher = GameObject::Create(app.Scenes().ActiveScene(), "Pusher");
    pusher.GetTransform().SetPosition({0, 0.5f, -2});
    pusher.AddComponent<BoxCollider>(Vector3{1, 1, 1});
    pusher.AddComponent<Rigidbody>().SetIsKinematic(true);
    // The pusher travels 50 * 0.05 = 2.5 units, from z = -2 to 0.5. Its front face is half a unit
    // ahead, so it meets the back of the ball at z = -0.5 after about 20 steps and ends at z = 1,
    // leaving no room for a ball that stayed at 0.
    for (int i = 0; i < 50; ++i) {
        pusher.GetTransform().Translate({0, 0, 0.05f}, Space::World);
        app.Step();
    }
    EXPECT_NEAR(pusher.GetTransform().Position().z, 0.5f, 1e-4f) << "kinematic bodies go where game code puts them";
    EXPECT_GT(ball.GetTransform().Position().z, 0.9f);
}

TEST_F(RigidBodies, LayersTheMatrixSeparatesPassThroughEachOther) {
    constexpr int BoardLayer = 6, DiceLayer = 20;
    world.IgnoreLayerCollision(BoardLayer, DiceLayer);
    Floor(BoardLayer);
    Rigidbody& ghost = Ball({-2, 1, 0}, DiceLayer);
    // The control: the same floor must still hold a ball on a layer that was not separated from
    // it.
    Rigidbody& solid = Ball({2, 1, 0}, 0);
    Steps(60);
    EXPECT_LT(ghost.GetTransform().Position().y, -1.0f);
    EXPECT_NEAR(solid.GetTransform().Position().y, 0.5f, 0.02f);
}

TEST_F(RigidBodies, FrozenAxesDoNotMove) {
    Rigidbody& ball = Ball({0, 3, 0});
    // Gravity stays on, so holding y at 3 shows the freeze working against a real pull. The x axis
    // is left free and should cover 1 * 0.5 seconds = 0.5 units.
    ball.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    ball.SetVelocity({1, 0, 0});
    ball.SetAngularVelocity({0, 0, 5});
    Steps(25);
    EXPECT_NEAR(ball.GetTransform().Position().y, 3.0f, 1e-4f);
    EXPECT_NEAR(ball.GetTransform().Position().x, 0.5f, 0.01f);
    EXPECT_LT(Math::Angle(ball.GetTransform().Rotation(), Quaternion{1, 0, 0, 0}), 0.01f);
}

TEST_F(RigidBodies, ABodyWhoseRigidbodyIsRemovedStaysBehindAsAStaticSolid) {
    Rigidbody& block = Ball({0, 0.5f, 0});
    // Taken before the component is destroyed, because the object and its sphere collider outlive
    // the Rigidbody but `block` can't be used afterwards.
    GameObject& blockObject = block.GetGameObject();
    Object::DestroyImmediate(&block);
    Rigidbody& ball = Ball({0, 3, 0});  // falls onto what is left
    // There is no floor in this test, so a block that was still dynamic would fall away. As a
    // static solid it stays at 0.5 and the ball rests on top, one radius of each higher: 0.5 + 0.5
    // + 0.5 = 1.5.
    Steps(100);
    EXPECT_NEAR(blockObject.GetTransform().Position().y, 0.5f, 1e-5f);
    EXPECT_NEAR(ball.GetTransform().Position().y, 1.5f, 0.05f);
}

// A static solid that game code moves is carried over to the solver lazily, only when a
// moving body could reach it: whatever it did while far away, a body meets it where it
// is now and never where it was.
TEST_F(RigidBodies, AStaticSolidMovedByGameCodeIsMetWhereItIsNow) {
    enum class Story { WanderedFarThenCameBack, TeleportedUnderAFastFall, ReplacedWhileFarAway };
    const struct { Story story; const char* name; } cases[] = {
        {Story::WanderedFarThenCameBack, "wandered far, then came back under the ball"},
        {Story::TeleportedUnderAFastFall, "teleported from far under a fast fall"},
        {Story::ReplacedWhileFarAway, "destroyed while far away, a new one moved under the ball"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* floor = &Floor();
        Transform* t = &floor->GetTransform();
        // The floor is 20 wide, so at x = 300 it is nowhere near the ball's path when the
        // simulation first sees it.
        t->SetPosition({300, -0.5f, 0});
        Rigidbody& ball = Ball({0, 6, 0});
        Steps(5);
        switch (c.story) {
            case Story::WanderedFarThenCameBack:
                // These 20 steps take 0.4 seconds, in which the ball drops only about a unit, so
                // it is still well above y = 0 when the floor returns.
                for (int i = 0; i < 20; ++i) {
                    t->SetPosition({300.0f + static_cast<float>(i) * 7.0f, -0.5f, 40.0f});
                    app.Step();
                }
                break;
            case Story::TeleportedUnderAFastFall:
                // At 30 units a second the ball covers 0.6 units a step and arrives within about
                // ten steps, leaving little time to notice that the floor has moved.
                ball.SetVelocity({0, -30, 0});
                break;
            case Story::ReplacedWhileFarAway:
                t->SetPosition({-300, -0.5f, 0});
                app.Step();
                Object::DestroyImmediate(floor);
                // Both pointers must be set again, since the old floor and its transform are gone.
                // The new floor is created under the ball but moved away before any step runs, so
                // the simulation first meets it far off.
                floor = &Floor();
                t = &floor->GetTransform();
                t->SetPosition({0, -0.5f, 500});
                app.Step();
                break;
        }
        // All three stories end with the same move, after which the ball has to land as if the
        // floor had always been here.
        t->SetPosition({0, -0.5f, 0});
        Steps(150);
        EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f) << "the ball rests on the floor";
        Object::DestroyImmediate(&ball.GetGameObject());
        Object::DestroyImmediate(floor);
    }
}

TEST_F(RigidBodies, AStaticSolidMovedAwayNoLongerHoldsABodyUp) {
    GameObject& floor = Floor();
    Rigidbody& ball = Ball({0, 0.6f, 0});
    Steps(5);  // resting on it, still awake
    ASSERT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f);
    floor.GetTransform().SetPosition({500, -0.5f, 0});
    // Half a second of free fall is about 1.2 units, enough to take the ball from near 0.5 to
    // below -0.5, while a ball still held by the floor's old place would stay near 0.5.
    Steps(25);
    EXPECT_LT(ball.GetTransform().Position().y, -0.5f) << "the floor left from under the ball";
}
