// Building a level and tearing down the one before, in the whole booted game: each
// iteration loads the game scene again (Single), which unloads the level on screen,
// builds the next one from its templates, injects it, starts its scene container and
// generates its token groups, as the game does between two runs. The counter
// "allocs/load" is the heap allocations of one such load.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "booted_game.h"

using namespace Velmora;

namespace {

// Loads the game scene again and again in a booted game.
class LevelReloads {
public:
    Game::GameSceneMediator* Mediator() { return _booted.Mediator(); }
    void LoadLevel() { _booted.Bootstrap().App().Scenes().LoadSceneNow(Game::SceneNames::GAME, Platform::LoadSceneMode::Single); }
    // Drops the scenes unloaded meanwhile, as the frame does.
    void EndFrame() { _booted.Bootstrap().App().Scenes().EndOfFrame(); }

private:
    Bench::BootedGame _booted{"level-load-bench"};
};

}  // namespace

static void BM_LoadLevel(benchmark::State& state) {
    LevelReloads game;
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
