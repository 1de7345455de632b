// Cost of updating live particles on the game clock, and proof that a steady stream of
// them (as many born as die each frame) allocates nothing, for falling effects and for
// coins flying to the counter. Allocations are counted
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

// `n` UI-space coins flying to a counter, as the level report's claim sends them: each
// launched with a delay, shown where it appears, then carried to the target and counted
// there; as many are launched each frame as land and fade, so the stream stays full.
void BM_CoinsFlyingToTheCounter(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Application app;
    ParticleDriver driver(app);
    GameObject& go = GameObject::Create(app.Scenes().ActiveScene(), "CoinEffect");
    ParticleEmitter& e = go.AddComponent<ParticleEmitter>();
    e.SetSpace(ParticleSpace::Ui);
    e.SetMaxParticles(n);
    e.SetLifetime({1, 1});
    e.SetSpeed({0, 0});
    e.SetGravity({0, 0, 0});
    e.SetTravel({0.25f, 0.75f});
    e.SetTarget({480, 900, 0});
    e.SetColorOverLifetime({Color::White().WithAlpha(0), Color::White(), Color::White(), Color::White(), Color::White().WithAlpha(0)});
    auto refill = [&] {
        for (int i = e.ParticleCount(); i < n; ++i)
            e.Launch({270.0f + static_cast<float>(i % 97), 200.0f + static_cast<float>(i % 89), 0}, static_cast<float>(i % 60) / 60.0f);
    };
    for (int i = 0; i < 240; ++i) {
        refill();
        driver.Tick(Frame);
    }
    const long long before = Bench::AllocationCount();
    for (auto _ : state) {
        refill();
        driver.Tick(Frame);
        benchmark::DoNotOptimize(e.Arrivals());
    }
    const long long allocations = Bench::AllocationCount() - before;
    state.counters["live"] = static_cast<double>(e.ParticleCount());
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_CoinsFlyingToTheCounter)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
