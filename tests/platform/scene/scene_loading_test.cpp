/*
 * Drives a SceneSystem through registered builder callbacks and checks which objects, events and
 * scenes are left after each load. A single load replaces the active scene and then runs the
 * builder for the new one, while an additive load leaves the active scene in place. LoadSceneNow
 * does its work inside the call; LoadScene waits for EndOfFrame.
 */
#include "platform/scene/scene_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Velmora::Platform;

TEST(SceneLoading, SingleLoadReplacesScenesButKeepsKeptAliveObjects) {
    SceneSystem scenes;
    std::vector<std::string> events;
    scenes.SceneLoaded.Add([&](Scene& s, LoadSceneMode) { events.push_back("loaded " + s.Name()); });
    scenes.SceneUnloaded.Add([&](Scene& s) { events.push_back("unloaded " + s.Name()); });
    scenes.RegisterScene("Intro", [](Scene& s) { GameObject::Create(s, "Bar"); });
    scenes.RegisterScene("Game", [](Scene& s) { GameObject::Create(s, "Level"); });

    scenes.LoadSceneNow("Intro");
    // World is made in Intro itself, so without KeepAlive it would be destroyed along with Bar
    // when Game replaces Intro.
    GameObject& world = GameObject::Create(scenes.ActiveScene(), "World");
    scenes.KeepAlive(world);
    Ref<GameObject> bar(scenes.ActiveScene().FindRoot("Bar"));
    Ref<GameObject> worldRef(world);

    scenes.LoadScene("Game");
    EXPECT_EQ(scenes.ActiveScene().Name(), "Intro") << "loading waits for the end of the frame";
    scenes.EndOfFrame();

    EXPECT_EQ(scenes.ActiveScene().Name(), "Game");
    EXPECT_FALSE(bar);
    EXPECT_TRUE(worldRef);
    EXPECT_EQ(&worldRef->GetScene(), &scenes.KeepAliveScene());
    // A new system already has an active scene named Untitled, which is why the first load starts
    // with an unload.
    EXPECT_EQ(events, (std::vector<std::string>{"unloaded Untitled", "loaded Intro", "unloaded Intro", "loaded Game"}));
}

TEST(SceneLoading, ReloadingTheSameSceneBuildsFreshObjects) {
    SceneSystem scenes;
    scenes.RegisterScene("Game", [](Scene& s) { GameObject::Create(s, "Level"); });
    scenes.LoadSceneNow("Game");
    // A Ref turns false once its object is destroyed, so it tells the old Level from a new one
    // with the same name.
    Ref<GameObject> first(scenes.ActiveScene().FindRoot("Level"));
    scenes.LoadSceneNow("Game");
    EXPECT_FALSE(first);
    ASSERT_NE(scenes.ActiveScene().FindRoot("Level"), nullptr);
    EXPECT_EQ(scenes.LoadedScenes().size(), 2u) << "the game scene and the keep-alive scene";
}

TEST(SceneLoading, AdditiveLoadKeepsTheActiveSceneAndUnknownNamesFail) {
    SceneSystem scenes;
    scenes.RegisterScene("Extra", [](Scene&) {});
    Scene& first = scenes.ActiveScene();
    scenes.LoadSceneNow("Extra", LoadSceneMode::Additive);
    EXPECT_EQ(&scenes.ActiveScene(), &first);
    EXPECT_NE(scenes.FindLoadedScene("Extra"), nullptr);
    try {
        // The name is checked when the load is asked for, so the error comes without waiting for
        // EndOfFrame.
        scenes.LoadScene("Missing");
        FAIL() << "expected an error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("'Missing'"), std::string::npos);
    }
}
