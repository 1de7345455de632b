// One fixed step of a playing level in the whole booted game: Application::Step() runs
// one frame of exactly one fixed step, with the level controller's chain placement, the
// components, physics and the trigger sweep over every chain token. The runner is held
// in place after the start so the level never reaches its finish, and its chain is
// topped up to 10, 100 or 1,000 tokens. The counter "allocs/step" must stay 0 once the
// level has warmed up.
#include "game/flow/game_bootstrap.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_scene_mediator.h"
#include "game/levels/level_loader_system.h"
#include "game/runner/player_entity.h"
#include "game/runner/token_entity.h"
#include "game/shared/scene_names.h"
#include "platform/app/random.h"
#include "platform/di/prefab_instantiator.h"
#include "platform/scene/scene_system.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "allocation_counter.h"
#include "booted_game.h"

using namespace Velmora;

namespace {

class PlayingLevel {
public:
    explicit PlayingLevel(int tokens) : _booted("level-step-bench-" + std::to_string(tokens)) {
        Game::GameSceneMediator& mediator = *Mediator();
        mediator.OnLevelStart();
        Game::PlayerEntity& player = *mediator.Scene().PlayerEntity();
        player.SetMovementDirection({0, 0, 0});

        // Tokens made as the controller makes the starting ones: the level's templates,
        // through the scene's instantiator so they get their injections.
        auto& prefabs = _booted.Bootstrap().ActiveSceneContainer()->Resolve<Platform::PrefabInstantiator>();
        const auto& templates = mediator.LevelLoaderSystem().TokenPrefabs();
        Platform::Scene& scene = mediator.Scene().GetGameObject().GetScene();
        auto& random = _booted.Bootstrap().App().GetRandom();
        while (player.TokenCount() < tokens) {
            const auto& path = templates[static_cast<size_t>(random.Range(0, static_cast<int>(templates.size())))].Path();
            Platform::GameObject& go = prefabs.Instantiate(path, scene);
            Game::TokenEntity* token = go.GetComponent<Game::TokenEntity>();
            if (!token) throw std::runtime_error("token template '" + path + "' has no TokenEntity");
            player.AddTokenEntity(*token);
        }
    }
    Game::GameSceneMediator* Mediator() { return _booted.Mediator(); }
    int ChainLength() { return Mediator()->Scene().PlayerEntity()->TokenCount(); }
    Game::GameStage Stage() { return Mediator()->Stage(); }
    void Step() { _booted.Bootstrap().App().Step(); }

private:
    Bench::BootedGame _booted;
};

}  // namespace

static void BM_LevelFixedStep(benchmark::State& state) {
    const int tokens = static_cast<int>(state.range(0));
    PlayingLevel level(tokens);
    // Warm: the chain settles on the spline and every buffer reaches its steady size.
    for (int i = 0; i < 200; ++i) level.Step();
    const long long before = Bench::AllocationCount();
    for (auto _ : state) {
        level.Step();
        benchmark::ClobberMemory();
    }
    const long long allocations = Bench::AllocationCount() - before;
    if (level.Stage() != Game::GameStage::Playing) state.SkipWithError("the level left its playing stage");
    state.counters["tokens"] = level.ChainLength();
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LevelFixedStep)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
