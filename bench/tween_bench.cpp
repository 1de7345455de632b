// Cost of the tween update per active tween, and proof that a steady update allocates
// nothing. Allocations are counted through a replaced global operator new.
#include "platform/scene/scene_system.h"
#include "platform/tween/tween_system.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "allocation_counter.h"

using namespace Velmora::Platform;

namespace {
constexpr float Frame = 1.0f / 60.0f;

void Report(benchmark::State& state, long long allocations, double perUpdate) {
    state.counters["tweens"] = perUpdate;
    // Seconds per tween per update (printed with an SI prefix, e.g. "35ns").
    state.counters["per_tween"] =
        benchmark::Counter(perUpdate * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_update"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

// Float tweens that never end (infinite yoyo), each writing one value.
void BM_FloatTweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TweenSystem tweens;
    tweens.SetCapacity(n, 16);
    std::vector<float> values(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        tweens.Float(0, 1, 0.5f + 0.001f * static_cast<float>(i), [v](float x) { *v = x; }, NoTarget)
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(static_cast<Ease>(i % 31));
    }
    for (int i = 0; i < 10; ++i) tweens.Update(Frame, Frame);  // every tween started
    const long long before = Bench::AllocationCount();
    for (auto _ : state) {
        tweens.Update(Frame, Frame);
        benchmark::DoNotOptimize(values.data());
    }
    Report(state, Bench::AllocationCount() - before, n);
}
BENCHMARK(BM_FloatTweens)->Arg(1000)->Arg(10000);

// Looping sequences of three tweens, an interval and a callback each.
void BM_Sequences(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TweenSystem tweens;
    std::vector<float> values(static_cast<size_t>(n) * 3);
    int calls = 0;
    for (int i = 0; i < n; ++i) {
        float* v = &values[static_cast<size_t>(i) * 3];
        tweens.Sequence(NoTarget)
            .Append(tweens.Float(0, 1, 0.5f, [v](float x) { v[0] = x; }, NoTarget))
            .Join(tweens.Float(0, 1, 0.25f, [v](float x) { v[1] = x; }, NoTarget).SetEase(Ease::OutBounce))
            .AppendInterval(0.1f)
            .AppendCallback([&calls] { ++calls; })
            .Append(tweens.Float(1, 0, 0.5f, [v](float x) { v[2] = x; }, NoTarget).SetEase(Ease::InOutCirc))
            .SetLoops(-1, i % 2 ? LoopType::Yoyo : LoopType::Restart);
    }
    for (int i = 0; i < 10; ++i) tweens.Update(Frame, Frame);
    const long long before = Bench::AllocationCount();
    for (auto _ : state) {
        tweens.Update(Frame, Frame);
        benchmark::DoNotOptimize(values.data());
    }
    benchmark::DoNotOptimize(calls);
    Report(state, Bench::AllocationCount() - before, n * 3);
}
BENCHMARK(BM_Sequences)->Arg(100);

// What a level's obstacles and its knocked-off chips play on transforms, in the share
// the headless runner sees: spinners turning about one axis, bars sliding to and fro,
// hammers swinging (each an endless loop), and chips flying off in a jump while turning
// about every axis (a sequence each, restarted here so the count stays steady).
void BM_ObstacleTweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));  // of each kind
    SceneSystem scenes;
    TweenSystem tweens;
    tweens.SetCapacity(4 * n, 2 * n);
    Transform& holder = GameObject::Create(scenes.ActiveScene(), "Track").GetTransform();
    std::vector<Transform*> chips;
    for (int i = 0; i < n; ++i) {
        const float f = static_cast<float>(i);
        Transform& spinner = GameObject::Create(holder, "Spinner").GetTransform();
        tweens.RotateLocal(spinner, {0, 360, 0}, 3.0f + 0.01f * f, RotateMode::FullAngle)
            .SetRelative()
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Restart);
        Transform& bar = GameObject::Create(holder, "Bar").GetTransform();
        bar.SetLocalPosition({-2.5f, 0, f});
        tweens.MoveLocal(bar, {5, 0, 0}, 1.6f + 0.01f * f).SetRelative().SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
        Transform& hammer = GameObject::Create(holder, "Hammer").GetTransform();
        tweens.RotateLocal(hammer, {-80, 0, 0}, 0.9f + 0.01f * f, RotateMode::Shortest)
            .SetEase(Ease::InOutQuint)
            .SetLoops(-1, LoopType::Yoyo);
        Transform& chip = GameObject::Create(holder, "Chip").GetTransform();
        chip.SetLocalEulerAngles({47, 90 + f, 90});
        chips.push_back(&chip);
    }
    auto fly = [&](Transform& chip) {
        tweens.Sequence(NoTarget)
            .Append(tweens.Jump(chip, chip.Position() + Vector3{16, 0, 4}, 5, 1, 2.0f))
            .Join(tweens.RotateLocal(chip, {0, 0, 1440}, 5.0f, RotateMode::FullAngle))
            .SetLoops(-1, LoopType::Restart);
    };
    for (Transform* chip : chips) fly(*chip);
    for (int i = 0; i < 10; ++i) tweens.Update(Frame, Frame);
    const long long before = Bench::AllocationCount();
    for (auto _ : state) tweens.Update(Frame, Frame);
    Report(state, Bench::AllocationCount() - before, 4 * n);
}
BENCHMARK(BM_ObstacleTweens)->Arg(8)->Arg(256);

// Creating float tweens from a warm pool (the slots were used and freed before), each
// with a target, an ease, loops and a completion callback, then one update that starts
// them and one that ends and frees them: what a game pays for short-lived tweens.
void BM_CreateFromWarmPool(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TweenSystem tweens;
    tweens.SetCapacity(n, 16);
    std::vector<float> values(static_cast<size_t>(n));
    int completes = 0;
    auto wave = [&] {
        for (int i = 0; i < n; ++i) {
            float* v = &values[static_cast<size_t>(i)];
            tweens.Float(0, 1, Frame * 1.5f, [v](float x) { *v = x; }, NoTarget)
                .SetEase(Ease::OutBack)
                .SetLoops(1, LoopType::Yoyo)
                .OnComplete([&completes] { ++completes; });
        }
        tweens.Update(Frame, Frame);
        tweens.Update(Frame, Frame);
    };
    wave();  // warms the pool and every list
    long long created = 0;
    const long long before = Bench::AllocationCount();
    for (auto _ : state) {
        wave();
        created += n;
    }
    state.counters["allocs_per_tween"] = static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(std::max(1LL, created));
    state.counters["per_tween"] = benchmark::Counter(static_cast<double>(created), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(completes);
}
BENCHMARK(BM_CreateFromWarmPool)->Arg(1000);
}  // namespace

BENCHMARK_MAIN();
