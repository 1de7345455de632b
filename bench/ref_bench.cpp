// What a Ref costs where the game leans on it: a component pass that reads every object of
// a list through Refs (a runner's chain of tokens, a challenge's figures) against the same
// pass through raw pointers; copying Refs (each copy counts the shared life token up and
// down); and making and destroying objects, each of which allocates its life token. A
// generational id in a slot table (index and generation in 8 bytes) is measured beside
// them as the alternative a Ref could become.
#include "platform/app/application.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "allocation_counter.h"

using namespace Velmora::Platform;

namespace {

// Objects made one after another, as a level makes its tokens, so their memory lies as
// the game's does.
struct Objects {
    Application app;
    std::vector<Transform*> raw;
    std::vector<Ref<Transform>> refs;

    explicit Objects(int n) {
        for (int i = 0; i < n; ++i) {
            GameObject& go = GameObject::Create(app.Scenes().ActiveScene(), "Token" + std::to_string(i));
            go.GetTransform().SetLocalPosition({static_cast<float>(i), 0, 0});
            raw.push_back(&go.GetTransform());
            refs.emplace_back(&go.GetTransform());
        }
    }
};

void BM_PassRawPointer(benchmark::State& state) {
    Objects objects(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        float sum = 0;
        for (Transform* t : objects.raw) sum += t->LocalPosition().x;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PassRawPointer)->Arg(64)->Arg(1024);

void BM_PassRefChecked(benchmark::State& state) {
    Objects objects(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        float sum = 0;
        for (const Ref<Transform>& t : objects.refs)
            if (Transform* p = t.Get()) sum += p->LocalPosition().x;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PassRefChecked)->Arg(64)->Arg(1024);

// A pass that copies each Ref (as a by-value parameter or a lambda capture would).
void BM_PassRefCopied(benchmark::State& state) {
    Objects objects(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        float sum = 0;
        for (Ref<Transform> t : objects.refs)
            if (Transform* p = t.Get()) sum += p->LocalPosition().x;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PassRefCopied)->Arg(64)->Arg(1024);

// Making a list of Refs anew (a query's result kept as Refs); allocations per item shown.
void BM_RefListRebuilt(benchmark::State& state) {
    Objects objects(static_cast<int>(state.range(0)));
    std::vector<Ref<Transform>> list;
    list.reserve(objects.raw.size());
    const long long before = Bench::AllocationCount();
    for (auto _ : state) {
        list.clear();
        for (Transform* t : objects.raw) list.emplace_back(t);
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["allocs/item"] = benchmark::Counter(
        static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(state.iterations() * state.range(0)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RefListRebuilt)->Arg(1024);

// An object made and destroyed at once: the life token is one of its allocations.
void BM_ObjectMadeAndDestroyed(benchmark::State& state) {
    Application app;
    Scene& scene = app.Scenes().ActiveScene();
    const long long before = Bench::AllocationCount();
    for (auto _ : state) {
        GameObject& go = GameObject::Create(scene, "Token");
        Object::DestroyImmediate(&go);
    }
    state.counters["allocs/object"] =
        benchmark::Counter(static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ObjectMadeAndDestroyed);

// The life token's share of that: one shared allocation, made and released.
void BM_LifeTokenMadeAndReleased(benchmark::State& state) {
    for (auto _ : state) {
        auto token = std::make_shared<Detail::LifeToken>();
        benchmark::DoNotOptimize(token.get());
    }
}
BENCHMARK(BM_LifeTokenMadeAndReleased);

// The alternative: an 8-byte handle checked against its slot's generation.
struct Slot {
    Transform* object;
    uint32_t generation;
};
struct Handle {
    uint32_t index;
    uint32_t generation;
};

void BM_PassGenerationalHandle(benchmark::State& state) {
    Objects objects(static_cast<int>(state.range(0)));
    std::vector<Slot> slots;
    std::vector<Handle> handles;
    for (Transform* t : objects.raw) {
        handles.push_back({static_cast<uint32_t>(slots.size()), 1});
        slots.push_back({t, 1});
    }
    for (auto _ : state) {
        float sum = 0;
        for (const Handle h : handles) {
            const Slot& s = slots[h.index];
            if (s.generation == h.generation) sum += s.object->LocalPosition().x;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PassGenerationalHandle)->Arg(64)->Arg(1024);

}  // namespace

BENCHMARK_MAIN();
