// What placing the token chain costs per fixed step: the spline's nodes move (as they
// trail the runner), then one nearest-point query per chain token, targets 0.5 apart.
// Items are queries, so the reported rate gives the cost of one query; the counter
// "allocs/query" must stay 0.
#include "platform/scene/scene_system.h"
#include "platform/spline/spline.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

#include "allocation_counter.h"

using namespace Velmora::Platform;

static void BM_ChainPlacementStep(benchmark::State& state) {
    const int tokens = static_cast<int>(state.range(0));
    const bool moveNodes = state.range(1) != 0;
    SceneSystem scenes;
    GameObject& object = GameObject::Create(scenes.ActiveScene(), "PlayerSpline");
    Spline& spline = object.AddComponent<Spline>();
    std::vector<Transform*> nodes;
    for (int i = 0; i < 20; ++i) {
        GameObject& node = GameObject::Create(object.GetTransform(), "Node" + std::to_string(i));
        node.GetTransform().SetLocalPosition({0, 0, 2.0f * i});
        nodes.push_back(&node.GetTransform());
        spline.AddNode(node.GetTransform());
    }
    std::vector<SplineSample> samples(static_cast<size_t>(tokens));
    spline.Project({0, 0, 0}, samples[0]);  // first build outside the measurement

    int step = 0;
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = Bench::AllocationCount();
        ++step;
        const float playerX = std::sin(step * 0.05f) * 3.0f;
        const float playerZ = step * 0.24f;
        object.GetTransform().SetPosition({0, 1, playerZ + 2});
        if (moveNodes)
            for (int i = 19; i >= 0; --i) {
                const float goal = i == 0 ? playerX : nodes[static_cast<size_t>(i - 1)]->LocalPosition().x;
                Vector3 local = nodes[static_cast<size_t>(i)]->LocalPosition();
                local.x += std::clamp((goal - local.x) * 0.25f, -1.0f, 1.0f);
                nodes[static_cast<size_t>(i)]->SetLocalPosition(local);
            }
        for (int i = 0; i < tokens; ++i)
            spline.Project({playerX, 1, playerZ + 2 + 0.5f * i}, samples[static_cast<size_t>(i)]);
        benchmark::DoNotOptimize(samples.data());
        allocations += Bench::AllocationCount() - before;
    }
    state.SetItemsProcessed(state.iterations() * tokens);
    state.counters["allocs/query"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations() * tokens));
    state.counters["ns/query"] = benchmark::Counter(static_cast<double>(state.iterations() * tokens),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Args: chain length, whether the nodes move every step (as in play) or stand still.
BENCHMARK(BM_ChainPlacementStep)->Args({100, 1})->Args({1000, 1})->Args({100, 0})->Args({1000, 0})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
