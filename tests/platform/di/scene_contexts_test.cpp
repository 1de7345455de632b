/*
 * Loads a scene from JSON with its own child container and checks the order of its whole life,
 * from installation to teardown. The installer on the root object binds a mediator, while a
 * callback given with each load binds the level service that both the mediator and the view need.
 * All of them write to one event list, which the test compares after a direct load and again after
 * a second load replaces the first scene.
 */
#include "platform/di/scene_contexts.h"

#include "platform/di/scene_installer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Velmora::Platform;

namespace {

// Namespace scope keeps the list alive for the destructor of the last level service, which still
// writes to it when the test's locals are torn down.
std::vector<std::string> g_events;

// The destructor logs, so a stray copy would show up as an extra deletion in the event list.
struct LevelService {
    int level = 0;
    ~LevelService() { g_events.push_back("level " + std::to_string(level) + " service deleted"); }
};

class Mediator : public IInitializable, public IDisposable, public IFixedTickable {
public:
    // Resolving in the constructor means the level service must be bound before the container
    // builds the mediator.
    explicit Mediator(Container& c) : _service(c.Resolve<LevelService>()) {}
    void Initialize() override { g_events.push_back("mediator init level " + std::to_string(_service.level)); }
    void Dispose() override { g_events.push_back("mediator dispose"); }
    void FixedTick() override { ++fixedTicks; }
    int fixedTicks = 0;

private:
    LevelService& _service;
};

class TestSceneInstaller : public SceneInstaller {
public:
    void InstallBindings(Container& c) override {
        g_events.push_back("install");
        // One instance serves all three interfaces and the class itself. NonLazy has it built with
        // the scene, although nothing resolves it before its Initialize is expected.
        c.BindInterfacesAndSelfTo<Mediator, IInitializable, IDisposable, IFixedTickable>().AsSingle().NonLazy();
    }
};

class ViewEntity : public Component {
public:
    void Inject(const Container& c) { _service = &c.Resolve<LevelService>(); }
    // OnDestroy reads through this pointer without a null check, so the service must be injected
    // first and must outlive the view.
    LevelService* _service = nullptr;

protected:
    void Awake() override { g_events.push_back(_service ? "view awake injected" : "view awake NOT injected"); }
    // Reaches the scene's service on its way out, as a view that saves its state does.
    void OnDestroy() override { g_events.push_back("view destroyed at level " + std::to_string(_service->level)); }
};

class SceneContextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        root = std::filesystem::temp_directory_path() / ("velmora-scenes-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Scenes");
        // The installer and the view that needs its bindings come from the same file, so the
        // objects must exist before the container is filled, yet wake only after it.
        std::ofstream(root / "Scenes/Game.json") << R"({ "name": "GameRoot", "components": [ { "type": "TestSceneInstaller" } ],
            "children": [ { "name": "View", "components": [ { "type": "ViewEntity" } ] } ] })";
        registry.Register<TestSceneInstaller>("TestSceneInstaller");
        registry.Register<ViewEntity>("ViewEntity");
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    std::filesystem::path root;
    ComponentRegistry registry;
};

}  // namespace

TEST_F(SceneContextsTest, ASceneIsInstalledInjectedWokenAndStartedInThatOrder) {
    Application app;
    AssetDatabase assets(root);
    TemplateInstantiator templates(assets, registry);
    Container appContainer;
    appContainer.InstallSignalBus();
    appContainer.Start();
    SceneContexts contexts(app, appContainer, templates);
    contexts.Register("Game", "Scenes/Game");

    contexts.LoadNow("Game", LoadSceneMode::Single, [](Container& c) {
        // Built with new and braces because make_unique initialises with parentheses, which an
        // aggregate accepts only from C++20 on.
        c.Bind<LevelService>().FromFactory([](Container&) { return std::unique_ptr<LevelService>(new LevelService{3}); }).AsSingle();
    });
    EXPECT_EQ(g_events, (std::vector<std::string>{"install", "view awake injected", "mediator init level 3"}));
    Container* scene = contexts.ContainerOf(app.Scenes().ActiveScene());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->Parent(), &appContainer);

    app.Advance(0.1);
    // Five ticks in 0.1 seconds fit a fixed step of 0.02 seconds; the load itself has added none.
    EXPECT_EQ(scene->Resolve<Mediator>().fixedTicks, 5);

    // Leaves only the events of the replacement in the list.
    g_events.clear();
    contexts.Load("Game", LoadSceneMode::Single, [](Container& c) {
        c.Bind<LevelService>().FromFactory([](Container&) { return std::unique_ptr<LevelService>(new LevelService{4}); }).AsSingle();
    });
    // Runs a frame of zero length, so the pending change of scene is carried out without game time
    // passing.
    app.Frame(0.0);
    // The old scene is gone completely before the new one installs; levels 3 and 4 tell the two
    // services apart.
    EXPECT_EQ(g_events, (std::vector<std::string>{"mediator dispose", "view destroyed at level 3", "level 3 service deleted",
                                                  "install", "view awake injected", "mediator init level 4"}))
        << "unloading: the dispose calls, then the objects (which still reach the services), then the services";
}
