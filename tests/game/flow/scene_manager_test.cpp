/*
 * Tests the scene manager and the thread manager inside a real application, stepping frames by
 * hand. The fixture writes a one-scene asset folder, registers that scene and binds the engine
 * services the two installers work with. Both tests follow the same pattern: start the container,
 * make a request, check that nothing has happened yet, then run a frame and check the effect.
 */
#include "game/flow/scene_manager.h"
#include "game/flow/thread_manager.h"
#include "game/shared/scene_load_signal.h"
#include "game/shared/scene_unload_signal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

using namespace Velmora;
using namespace Velmora::Platform;

namespace {
class SceneManagerTest : public ::testing::Test {
protected:
    // The folder carries the process id so that test processes running side by side do not share
    // it. The container gets plain pointers; the fixture keeps ownership of the contexts and the
    // application.
    void SetUp() override {
        root = std::filesystem::temp_directory_path() / ("velmora-scenemgr-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Scenes");
        std::ofstream(root / "Scenes/Game.json") << R"({ "name": "GameRoot" })";
        assets = std::make_unique<AssetDatabase>(root);
        templates = std::make_unique<TemplateInstantiator>(*assets, registry);
        contexts = std::make_unique<SceneContexts>(app, container, *templates);
        contexts->Register("Game", "Scenes/Game");
        container.InstallSignalBus();
        container.Bind<SceneContexts>().FromInstance(contexts.get());
        container.Bind<SceneSystem>().FromInstance(&app.Scenes());
        container.Bind<MainThreadQueue>().FromInstance(&app.GetMainThreadQueue());
        Game::SceneManagerInstaller::InstallBindings(container);
        Game::ThreadManagerInstaller::InstallBindings(container);
    }
    // The contexts were built over the container and the templates, so they go first, while both
    // still exist.
    void TearDown() override {
        contexts.reset();
        container.Dispose();
        std::filesystem::remove_all(root);
    }

    std::filesystem::path root;
    Application app;
    ComponentRegistry registry;
    std::unique_ptr<AssetDatabase> assets;
    std::unique_ptr<TemplateInstantiator> templates;
    Container container;
    std::unique_ptr<SceneContexts> contexts;
};
}  // namespace

TEST_F(SceneManagerTest, ALoadedSceneIsActiveWhenItsSignalFires) {
    std::vector<std::string> seen;
    container.Start();
    auto& bus = container.Resolve<SignalBus>();
    bus.Subscribe<Game::SceneLoadSignal>([&](const Game::SceneLoadSignal& s) {
        // Comparing addresses proves that the active scene is this very object, not another one of
        // the same name.
        seen.push_back("load " + s.Scene->Name() + (s.Scene == &app.Scenes().ActiveScene() ? " active" : " inactive"));
    });
    bus.Subscribe<Game::SceneUnloadSignal>([&](const Game::SceneUnloadSignal& s) { seen.push_back("unload " + s.Scene->Name()); });

    container.Resolve<Game::ISceneManager>().LoadScene("Game", LoadSceneMode::Single);
    EXPECT_TRUE(seen.empty()) << "the load waits for the end of the frame";
    app.Frame(1.0 / 60);
    // Loading the same name again must replace the scene, not be skipped: the second frame adds an
    // unload and a load of Game. The first frame's unload is of Untitled, the scene active before
    // any load.
    container.Resolve<Game::ISceneManager>().LoadScene("Game", LoadSceneMode::Single);
    app.Frame(1.0 / 60);
    EXPECT_EQ(seen, (std::vector<std::string>{"unload Untitled", "load Game active", "unload Game", "load Game active"}));
}

TEST_F(SceneManagerTest, ThreadManagerRunsWorkFromOtherThreadsOnALaterFrame) {
    container.Start();
    int ran = 0;
    auto& threads = container.Resolve<Game::IThreadManager>();
    // Joining first means the work is already queued when the counter is checked, so a 0 shows
    // that Enqueue did not run it on the worker thread.
    std::thread([&] { threads.Enqueue([&] { ++ran; }); }).join();
    EXPECT_EQ(ran, 0);
    app.Frame(1.0 / 60);
    EXPECT_EQ(ran, 1);
}
