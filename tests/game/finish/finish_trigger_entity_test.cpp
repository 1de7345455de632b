// The finish line's trigger: the runner's arrival switches it off and is told once;
// other layers are ignored.
#include <gtest/gtest.h>

#include "finish_test_support.h"
#include "game/finish/finish_trigger_entity.h"
#include "game/shared/layer_names.h"
#include "platform/physics/physics_world.h"

using namespace Velmora;
using namespace Velmora::Game;
using Velmora::Game::Testing::FinishScene;

class FinishTrigger : public FinishScene {
protected:
    Platform::BoxCollider& Visitor(int layer, const Platform::Vector3& at) {
        Platform::GameObject& go = Platform::GameObject::Create(app.Scenes().ActiveScene(), "Visitor");
        go.SetLayer(layer);
        // The visitor is placed before its collider is added, so the collider does not first
        // appear at the origin, inside the trigger.
        go.GetTransform().SetPosition(at);
        return go.AddComponent<Platform::BoxCollider>(Platform::Vector3{0.5f, 0.5f, 0.5f});
    }
};

TEST_F(FinishTrigger, FindsItsMachineAboveIt) {
    FinishBlockEntity& machine = Machine();
    auto* trigger = Child(machine, "Trigger").GetGameObject().GetComponent<FinishTriggerEntity>();
    ASSERT_NE(trigger, nullptr);
    // The trigger is given no machine by the test; it has to find the one it sits under.
    EXPECT_EQ(trigger->GetFinishBlockEntity(), &machine);
}

TEST_F(FinishTrigger, TheRunnerArrivingSwitchesTheTriggerOffAndIsToldOnce) {
    // This test needs real overlaps, so it creates a physics world. The others call OnTriggerEnter
    // themselves and need no frames.
    Platform::PhysicsWorld world(app);
    FinishBlockEntity& machine = Machine();
    Platform::GameObject& triggerGo = Child(machine, "Trigger").GetGameObject();
    auto& box = *triggerGo.GetComponent<Platform::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize({6, 3, 1});
    int arrivals = 0;
    machine.OnFinishTriggeredByPlayer().Add([&] { ++arrivals; });

    // Starts five units in front of a box that is one unit deep, so the first frames prove that
    // the runner's mere presence counts for nothing.
    Platform::BoxCollider& player = Visitor(LayerNames::PLAYER_TRIGGER_HELPER_INT, {0, 0, -5});
    RunUntil(0.1);
    EXPECT_EQ(arrivals, 0);
    player.GetTransform().SetPosition({0, 0, 0});
    RunUntil(0.2);
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(box.Enabled());

    // Leaving and coming back makes a second entry. With the collider still enabled, the count
    // would rise to 2.
    player.GetTransform().SetPosition({0, 0, -5});
    RunUntil(0.3);
    player.GetTransform().SetPosition({0, 0, 0});
    RunUntil(0.4);
    EXPECT_EQ(arrivals, 1) << "a switched-off trigger hears nothing more";
}

TEST_F(FinishTrigger, OnlyTheRunnersSensorCountsAsTheRunner) {
    FinishBlockEntity& machine = Machine();
    auto& trigger = *Child(machine, "Trigger").GetGameObject().GetComponent<FinishTriggerEntity>();
    int arrivals = 0;
    int tokens = 0;
    machine.OnFinishTriggeredByPlayer().Add([&] { ++arrivals; });
    machine.OnFinishTriggeredByToken().Add([&](TokenEntity*) { ++tokens; });
    // The runner's own body layer is in this list too: arrival is decided by the separate helper
    // layer alone.
    for (int layer : {LayerNames::DEFAULT_INT, LayerNames::PLAYER_INT, LayerNames::TOKEN_FREE_INT,
                      LayerNames::TOKEN_GROUP_INT, LayerNames::OBSTACLE_INT, LayerNames::TOKEN_INT}) {
        trigger.OnTriggerEnter(Visitor(layer, {0, 0, 0}));
        EXPECT_EQ(arrivals, 0) << "layer " << layer;
    }
    EXPECT_EQ(tokens, 0) << "an object on the Token layer without a token is no token";
    // Ignored visitors must not use up the trigger, or the real arrival that follows would be
    // lost.
    EXPECT_TRUE(Child(machine, "Trigger").GetGameObject().GetComponent<Platform::BoxCollider>()->Enabled());
    trigger.OnTriggerEnter(Visitor(LayerNames::PLAYER_TRIGGER_HELPER_INT, {0, 0, 0}));
    EXPECT_EQ(arrivals, 1);
}

TEST_F(FinishTrigger, AMachineRemovedBeforeItsTriggerLeavesTheTriggerWithNoOneToTell) {
    FinishBlockEntity& machine = Machine();
    auto& trigger = *Child(machine, "Trigger").GetGameObject().GetComponent<FinishTriggerEntity>();
    // Destroys the component and leaves its object, so the trigger lives on below a machine that
    // is gone. It must then report null instead of an old address.
    Platform::Object::DestroyImmediate(&machine);
    EXPECT_EQ(trigger.GetFinishBlockEntity(), nullptr);
    trigger.OnTriggerEnter(Visitor(LayerNames::PLAYER_TRIGGER_HELPER_INT, {0, 0, 0}));
    trigger.OnTriggerEnter(Visitor(LayerNames::TOKEN_INT, {0, 0, 0}));
    // With no machine to tell, neither visitor switches the collider off, although the first would
    // do so otherwise.
    EXPECT_TRUE(trigger.GetGameObject().GetComponent<Platform::BoxCollider>()->Enabled());
}

TEST_F(FinishTrigger, ATriggerWithoutAMachineSaysWhere) {
    Platform::GameObject& parent = Platform::GameObject::Create(app.Scenes().ActiveScene(), "Track");
    Platform::GameObject& go = Platform::GameObject::Create(parent.GetTransform(), "LooseFinish");
    // Kept inactive while it is put together, so that the trigger looks for its machine at
    // SetActive(true), inside the try block, and not while components are being added.
    go.SetActive(false);
    go.AddComponent<Platform::BoxCollider>();
    go.AddComponent<FinishTriggerEntity>();
    try {
        go.SetActive(true);
        FAIL() << "a finish trigger needs its slot machine";
    } catch (const std::logic_error& e) {
        // The message carries the path from the parent down, which tells apart objects of the same
        // name in a large scene.
        EXPECT_NE(std::string(e.what()).find("Track/LooseFinish"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("FinishBlockEntity"), std::string::npos) << e.what();
    }
}
