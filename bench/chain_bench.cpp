// One fixed step of the runner's chain as the level controller runs it: the player
// spline bends towards the runner (its nodes trail a weaving runner, so the curve is
// rebuilt every step), then every chain token is placed on it. The counter
// "allocs/step" must stay 0: the placement reuses its sample records.
#include "game/profile/preferences_manager.h"
#include "game/runner/player_entity.h"
#include "game/runner/player_spline_entity.h"
#include "game/runner/runner_components.h"
#include "game/runner/token_entity.h"
#include "platform/app/application.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/template_instantiator.h"
#include "platform/di/container.h"
#include "platform/di/prefab_instantiator.h"
#include "platform/di/signal_bus.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/spline/spline.h"
#include "platform/storage/key_value_store.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/text_label.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include <unistd.h>

#include "allocation_counter.h"

using namespace Velmora;

namespace {

namespace fs = std::filesystem;

// The runner's template lives with the test fixtures.
fs::path FixtureAssets() { return fs::path(__FILE__).parent_path().parent_path() / "tests/fixtures/assets"; }

// Holds just enough of the game to run the chain without booting it: a runner from its template, a
// spline path and hand-made tokens. Step then drives them directly, so no application frame runs
// and nothing but the chain's own work is timed.
struct ChainScene {
    // The process id in the file name keeps two runs at the same time from sharing a store. Scenes
    // built one after another in a single process reuse the name, which is why the destructor
    // removes the file.
    explicit ChainScene(int tokens)
        : store(fs::temp_directory_path() / ("velmora-chain-bench-" + std::to_string(::getpid()) + ".json")),
          profile(store),
          assets(FixtureAssets()),
          templates(assets, registry) {
        // The template loader was handed this registry while it was still empty. The component
        // types have to be entered before the runner is instantiated below.
        Game::RegisterRunnerComponents(registry);
        registry.Register<Platform::BoxCollider>("BoxCollider");
        registry.Register<Platform::CapsuleCollider>("CapsuleCollider");
        registry.Register<Platform::Rigidbody>("Rigidbody");
        registry.Register<Platform::TextLabel>("TextLabel");
        container.InstallSignalBus();
        // These bindings hand out addresses of this scene's own members and of the app's random
        // source, so those must outlive the container. All bindings are made before Start and
        // before anything is injected.
        container.Bind<Platform::TweenSystem>().FromInstance(&tweens);
        container.Bind<Platform::Random>().FromInstance(&app.GetRandom());
        container.Bind<Game::IHyperCasualPreferencesManager>().FromInstance(&profile);
        container.Start();

        Platform::PrefabInstantiator instantiator(container, templates);
        player = instantiator.Instantiate("Runner/Runner", app.Scenes().ActiveScene()).GetComponent<Game::PlayerEntity>();

        Platform::GameObject& path = Platform::GameObject::Create(app.Scenes().ActiveScene(), "PlayerSpline");
        // The path stays inactive until its spline, its 20 nodes (z from 0 to 38, two units apart)
        // and the entity are all in place. Activation then meets a complete object instead of a
        // half-built one.
        path.SetActive(false);
        path.AddComponent<Platform::Spline>();
        for (int i = 0; i < 20; ++i)
            Platform::GameObject::Create(path.GetTransform(), "Node" + std::to_string(i))
                .GetTransform()
                .SetLocalPosition({0, 0, 2.0f * static_cast<float>(i)});
        spline = &path.AddComponent<Game::PlayerSplineEntity>();
        path.SetActive(true);

        for (int i = 0; i < tokens; ++i) {
            Platform::GameObject& go = Platform::GameObject::Create(app.Scenes().ActiveScene(), "Token");
            go.SetActive(false);
            go.AddComponent<Platform::BoxCollider>(Platform::Vector3{0.5f, 0.1f, 0.5f});
            Game::TokenEntity& token = go.AddComponent<Game::TokenEntity>();
            // A token made by hand does not pass through the prefab instantiator, so it is
            // injected explicitly. That happens while it is inactive, before it is activated and
            // joins the chain.
            container.Inject(token);
            go.SetActive(true);
            player->AddTokenEntity(token);
        }
    }
    ~ChainScene() {
        // The container is disposed while every member it refers to is still alive. The error_code
        // form of remove reports a missing file without throwing, which matters in a destructor.
        container.Dispose();
        std::error_code ec;
        fs::remove(store.File(), ec);
    }

    // What the level controller does every fixed step while the level plays.
    void Step(int n) {
        Platform::Transform& t = player->Transform();
        // The runner weaves three units to either side and advances 0.24 per step: step 10 puts it
        // at x 1.44, z 2.4. A full weave takes about 126 steps, so the curve keeps changing shape.
        t.SetPosition({3.0f * std::sin(0.05f * static_cast<float>(n)), 0.0f, 0.24f * static_cast<float>(n)});
        // The spline bends first and the tokens follow. In the other order they would be placed on
        // the previous step's curve.
        spline->UpdateNodes(*player);
        player->UpdateTokenEntities(*spline);
    }

    // Declaration order matters: tweens needs the app, profile the store, and templates the assets
    // and registry. The container comes after everything bound into it and is therefore destroyed
    // before them.
    Platform::Application app;
    Platform::TweenSystem tweens{app};
    Platform::KeyValueStore store;
    Game::PreferencesManager profile;
    Platform::ComponentRegistry registry;
    Platform::AssetDatabase assets;
    Platform::TemplateInstantiator templates;
    Platform::Container container;
    Game::PlayerEntity* player = nullptr;
    Game::PlayerSplineEntity* spline = nullptr;
};

}  // namespace

static void BM_ChainFixedStep(benchmark::State& state) {
    const int tokens = static_cast<int>(state.range(0));
    ChainScene scene(tokens);
    // The step number runs on from the warm-up into the timed loop, so the runner continues its
    // path without a jump back to the start.
    int n = 0;
    for (int i = 0; i < 50; ++i) scene.Step(n++);  // warm: every buffer at its steady size
    const long long before = Bench::AllocationCount();
    for (auto _ : state) {
        scene.Step(n++);
        benchmark::ClobberMemory();
    }
    // Read before the counters are filled, because adding entries to them can allocate.
    const long long allocations = Bench::AllocationCount() - before;
    state.counters["tokens"] = tokens;
    // An average over all steps, so even a rare allocation shows: 3 in 1,000 steps reads 0.003,
    // not 0.
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    // Counts one item per token per step, which makes the reported rate tokens placed per second
    // and lets the three chain lengths be compared.
    state.SetItemsProcessed(state.iterations() * tokens);
}
BENCHMARK(BM_ChainFixedStep)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
