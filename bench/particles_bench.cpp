// Cost of updating live particles on the game clock, and proof that a steady stream of
// them (as many born as die each frame) allocates nothing. Allocations are counted
// through a replaced global operator new.
#include "platform/app/application.h"
#include "platform/particles/particle_driver.h"
#include "platform/particles/particle_emitter.h"
#include "platform/scene/game_object.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "allocation_counter.h"

using namespace Velmora::Platform;

namespace {
constexpr float Frame = 1.0f / 60.0f;

// `n` live particles in total over several emitters, looping at a rate that replaces
// each one as it dies, falling under gravity with drag, as the finish's confetti does.
void BM_LiveParticles(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int emitters = static_cast<int>(state.range(1));
    Application app;
    ParticleDriver driver(app);
    std::vector<ParticleEmitter*> all;
    for (int i = 0; i < emitters; ++i) {
        GameObject& go = GameObject::Create(app.Scenes().ActiveScene(), "Effect");
        ParticleEmitter& e = go.AddComponent<ParticleEmitter>();
        const int share = n / emitters;
        e.SetMaxParticles(share);
        e.SetLifetime({2, 2});
        e.SetRate(static_cast<float>(share) / 2);  // born as fast as they die
        e.SetDuration(1);
        e.SetLoop(true);
        e.SetSpace(i % 2 ? ParticleSpace::Local : ParticleSpace::World);
        e.Emit(share);
        e.Play();
        all.push_back(&e);
    }
    for (int i = 0; i < 240; ++i) driver.Tick(Frame);  // the stream settles
    long long live = 0;
    for (ParticleEmitter* e : all) live += e->ParticleCount();
    const long long before = Bench::AllocationCount();
    for (auto _ : state) {
        driver.Tick(Frame);
        benchmark::DoNotOptimize(all.data());
    }
    const long long allocations = Bench::AllocationCount() - before;
    state.counters["live"] = static_cast<double>(live);
    state.counters["per_particle"] =
        benchmark::Counter(static_cast<double>(live) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_LiveParticles)->Args({2000, 1})->Args({2000, 8})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
