// Building a level and tearing down the one before, in the whole booted game: each
// iteration loads the game scene again (Single), which unloads the level on screen,
// builds the next one from its templates, injects it, starts its scene container and
// generates its token groups, as the game does between two runs. The counter
// "allocs/load" is the heap allocations of one such load.
#include "game/flow/game_bootstrap.h"
#include "game/flow/game_scene_mediator.h"
#include "game/shared/scene_names.h"
#include "platform/scene/scene_system.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "allocation_counter.h"

using namespace Velmora;

namespace {

namespace fs = std::filesystem;

class BootedGame {
public:
    BootedGame()
        : _dataDir(fs::temp_directory_path() / ("velmora-level-load-bench-" + std::to_string(::getpid()))) {
        fs::remove_all(_dataDir);
        fs::create_directories(_dataDir);
        Game::GameBootstrap::Options options;
        options.launch.dataDir = _dataDir;
        options.launch.assetRoot = VELMORA_ASSET_ROOT;
        options.launch.headless = true;
        options.launch.seed = 5;
        _game = std::make_unique<Game::GameBootstrap>(options);
        _game->Boot();
        while (!Mediator()) {
            if (_game->App().GetClock().UnscaledTimeAsDouble() > 30) throw std::runtime_error("no level came up");
            _game->App().Frame(1.0 / 60);
        }
    }
    ~BootedGame() {
        _game.reset();
        std::error_code ec;
        fs::remove_all(_dataDir, ec);
    }

    Game::GameSceneMediator* Mediator() {
        Platform::Container* scene = _game->ActiveSceneContainer();
        if (!scene || _game->App().Scenes().ActiveScene().Name() != Game::SceneNames::GAME) return nullptr;
        return scene->TryResolve<Game::GameSceneMediator>();
    }
    void LoadLevel() { _game->App().Scenes().LoadSceneNow(Game::SceneNames::GAME, Platform::LoadSceneMode::Single); }
    // Drops the scenes unloaded meanwhile, as the frame does.
    void EndFrame() { _game->App().Scenes().EndOfFrame(); }

private:
    fs::path _dataDir;
    std::unique_ptr<Game::GameBootstrap> _game;
};

}  // namespace

static void BM_LoadLevel(benchmark::State& state) {
    BootedGame game;
    // Warm: every template the level places is parsed and cached.
    for (int i = 0; i < 3; ++i) {
        game.LoadLevel();
        game.EndFrame();
    }
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = Bench::AllocationCount();
        game.LoadLevel();
        allocations += Bench::AllocationCount() - before;
        state.PauseTiming();
        game.EndFrame();
        state.ResumeTiming();
    }
    if (!game.Mediator()) state.SkipWithError("the game scene did not come back");
    state.counters["allocs/load"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
