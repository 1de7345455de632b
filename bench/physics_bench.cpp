// The trigger pass per fixed step on a long track: 1,000 colliders moving forward
// (a token chain and the runners) against 50 static triggers (token groups, gates),
// and how many heap allocations a step makes once the pass has warmed up (must be 0).

#include "platform/app/application.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/game_object.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "allocation_counter.h"

using namespace Velmora::Platform;

namespace {

// Gives the triggers a listener, so the pass also pays for delivering enter events. Every static
// object carries one, but only the first one's count is read at the end.
class Counter final : public Component {
public:
    void OnTriggerEnter(Collider&) override { ++enters; }
    long long enters = 0;
};

static void BM_TriggerPass_1000MovingVs50Static(benchmark::State& state) {
    Application app;
    PhysicsWorld world(app);
    Scene& scene = app.Scenes().ActiveScene();
    constexpr int Moving = 1000, Static = 50;
    constexpr float TrackLength = 500.0f;
    std::vector<Transform*> movers;
    Counter* counter = nullptr;
    for (int i = 0; i < Static; ++i) {
        GameObject& go = GameObject::Create(scene, "Group");
        go.SetLayer(15);
        // Triggers sit in the middle of ten-unit slots, at z 5, 15 and so on up to 495, cycling
        // through x -1.5, 0 and 1.5.
        go.GetTransform().SetPosition({(i % 3 - 1) * 1.5f, 0.5f, TrackLength * (i + 0.5f) / Static});
        go.AddComponent<BoxCollider>(Vector3{2.2f, 1, 2.2f}, Vector3{0, 0, 0}, true);
        Counter& c = go.AddComponent<Counter>();
        if (!counter) counter = &c;
    }
    for (int i = 0; i < Moving; ++i) {
        GameObject& go = GameObject::Create(scene, "Token");
        go.SetLayer(12);
        // Movers start half a unit apart along the whole track, across five lanes from x -1.6 to
        // 1.6. The float TrackLength comes first, so the division is not an integer one.
        go.GetTransform().SetPosition({(i % 5 - 2) * 0.8f, 0.5f, TrackLength * i / Moving});
        go.AddComponent<SphereCollider>(0.3f);
        movers.push_back(&go.GetTransform());
    }
    float dz = 0.24f;  // 12 units per second
    auto step = [&] {
        for (Transform* t : movers) {
            Vector3 p = t->LocalPosition();
            p.z += dz;
            // Subtracting the length instead of resetting to zero keeps the spacing: 500.1 becomes
            // 0.1. The crowd stays evenly spread and the load steady.
            if (p.z > TrackLength) p.z -= TrackLength;
            t->SetLocalPosition(p);
        }
        world.DetectTriggers();
    };
    // 500 / 0.24 truncates to 2083, so 4166 steps run, about two laps for each mover.
    for (int i = 0; i < 2 * static_cast<int>(TrackLength / dz); ++i) step();  // the vectors reach full size
    long long allocations = 0, steps = 0;
    for (auto _ : state) {
        // The count is read around the step alone, which leaves the benchmark loop's own work out
        // of it.
        const long long before = Bench::AllocationCount();
        step();
        allocations += Bench::AllocationCount() - before;
        ++steps;
    }
    state.counters["allocs_per_step"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(steps));
    // A snapshot after the last step, not an average over the run.
    state.counters["pairs"] = static_cast<double>(world.OverlappingPairCount());
    state.counters["colliders"] = static_cast<double>(world.ColliderCount());
    // Uses the event count, so the compiler cannot treat it as unneeded.
    benchmark::DoNotOptimize(counter->enters);
}
BENCHMARK(BM_TriggerPass_1000MovingVs50Static)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
