// The engine's tweens beside tweeny (Debian's C++ tween library) on the same work:
// float tweens from 0 to 1, out-quad, one value callback each, stepped by 1/60 s and
// looping so every tween stays active. Both updates run alternately in one loop, each
// timed on its own, so a busy machine slows both alike; the counters report the time per
// tween per update of each and the ratio (engine / tweeny). tweeny counts time in whole
// units, so durations are in 1/6000 s and a step is 100 units.
#include "platform/tween/tween_system.h"

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "allocation_counter.h"

using namespace Velmora::Platform;

namespace {

constexpr uint32_t UnitsPerSecond = 6000;
constexpr int32_t StepUnits = UnitsPerSecond / 60;
constexpr float Step = 1.0f / 60.0f;

uint32_t DurationUnits(int i) { return 3000 + static_cast<uint32_t>(i % 3000); }  // 0.5 .. 1 s

void BM_TweensBesideTweeny(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<float> ours(static_cast<size_t>(n)), theirs(static_cast<size_t>(n));

    TweenSystem tweens;
    tweens.SetCapacity(n, 16);
    for (int i = 0; i < n; ++i) {
        float* v = &ours[static_cast<size_t>(i)];
        tweens.Float(0, 1, static_cast<float>(DurationUnits(i)) / UnitsPerSecond, [v](float x) { *v = x; }, NoTarget)
            .SetLoops(-1, LoopType::Restart)
            .SetEase(Ease::OutQuad);
    }
    std::vector<tweeny::tween<float>> peers;
    peers.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        float* v = &theirs[static_cast<size_t>(i)];
        peers.push_back(tweeny::from(0.0f).to(1.0f).during(DurationUnits(i)).via(tweeny::easing::quadraticOut));
        peers.back().onStep([v](float x) {
            *v = x;
            return false;
        });
    }
    auto stepPeers = [&] {
        for (auto& t : peers) {
            t.step(StepUnits);
            if (t.progress() >= 1.0f) t.seek(0u, true);  // loop
        }
    };
    for (int i = 0; i < 10; ++i) {
        tweens.Update(Step, Step);
        stepPeers();
    }

    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0, theirsSeconds = 0;
    long long oursAllocations = 0;
    for (auto _ : state) {
        const long long before = Bench::AllocationCount();
        const auto a = Clock::now();
        tweens.Update(Step, Step);
        const auto b = Clock::now();
        oursAllocations += Bench::AllocationCount() - before;
        stepPeers();
        const auto c = Clock::now();
        oursSeconds += std::chrono::duration<double>(b - a).count();
        theirsSeconds += std::chrono::duration<double>(c - b).count();
        benchmark::DoNotOptimize(ours.data());
        benchmark::DoNotOptimize(theirs.data());
    }
    const double updates = static_cast<double>(state.iterations()) * n;
    state.counters["ours_ns"] = oursSeconds / updates * 1e9;
    state.counters["tweeny_ns"] = theirsSeconds / updates * 1e9;
    state.counters["ratio"] = theirsSeconds > 0 ? oursSeconds / theirsSeconds : 0;
    // The engine's update only (tweeny's may allocate as it likes).
    state.counters["allocs_per_update"] =
        static_cast<double>(oursAllocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TweensBesideTweeny)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
