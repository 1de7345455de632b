// The trigger pass per fixed step on a long track, and how many heap allocations a step
// makes once the pass has warmed up (must be 0):
// - 1,000 colliders moving forward (a token chain and the runners) against 50 static
//   triggers (token groups, gates);
// - a level as the game lays it out: free chips in rows, token groups, sliding bars and
//   turning spinners, lenses, piles of won chips, and the runner with a chain of 100 or
//   1,000 chips snaking behind it.
// The rigid-body step per fixed step: the runner's body driven by its velocity, with a
// chain of 15 (a usual run) or 100 solid chips riding under it, placed anew every step.

#include "platform/app/application.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/game_object.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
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

// Times `step` (moves, then the trigger pass) and reports its allocations and the world's size.
template <typename Step>
void TimeSteps(benchmark::State& state, const PhysicsWorld& world, Step& step) {
    long long allocations = 0, steps = 0;
    for (auto _ : state) {
        const long long before = Bench::AllocationCount();
        step();
        allocations += Bench::AllocationCount() - before;
        ++steps;
    }
    state.counters["allocs_per_step"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(steps));
    state.counters["pairs"] = static_cast<double>(world.OverlappingPairCount());
    state.counters["colliders"] = static_cast<double>(world.ColliderCount());
}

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
        go.GetTransform().SetPosition({(i % 3 - 1) * 1.5f, 0.5f, TrackLength * (i + 0.5f) / Static});
        go.AddComponent<BoxCollider>(Vector3{2.2f, 1, 2.2f}, Vector3{0, 0, 0}, true);
        Counter& c = go.AddComponent<Counter>();
        if (!counter) counter = &c;
    }
    for (int i = 0; i < Moving; ++i) {
        GameObject& go = GameObject::Create(scene, "Token");
        go.SetLayer(12);
        go.GetTransform().SetPosition({(i % 5 - 2) * 0.8f, 0.5f, TrackLength * i / Moving});
        go.AddComponent<SphereCollider>(0.3f);
        movers.push_back(&go.GetTransform());
    }
    float dz = 0.24f;  // 12 units per second
    auto step = [&] {
        for (Transform* t : movers) {
            Vector3 p = t->LocalPosition();
            p.z += dz;
            if (p.z > TrackLength) p.z -= TrackLength;
            t->SetLocalPosition(p);
        }
        world.DetectTriggers();
    };
    for (int i = 0; i < 2 * static_cast<int>(TrackLength / dz); ++i) step();  // the vectors reach full size
    TimeSteps(state, world, step);
    benchmark::DoNotOptimize(counter->enters);
}
BENCHMARK(BM_TriggerPass_1000MovingVs50Static)->Unit(benchmark::kMicrosecond);

// Layers and shapes as the game's templates give them.
constexpr int PlayerLayer = 7, ObstacleLayer = 9, LensLayer = 11, TokenLayer = 12, TokenFreeLayer = 14,
              TokenGroupLayer = 15, PlayerHelperLayer = 16;
const Vector3 ChipScale{0.6f, 0.08f, 0.6f};
const Vector3 ChipBox{1.2f, 6, 1.2f};

GameObject& Chip(Scene& scene, int layer, bool trigger, const Vector3& at) {
    GameObject& go = GameObject::Create(scene, "Chip");
    go.SetLayer(layer);
    go.GetTransform().SetPosition(at);
    go.GetTransform().SetLocalScale(ChipScale);
    go.AddComponent<BoxCollider>(ChipBox, Vector3{0, 0, 0}, trigger);
    return go;
}

GameObject& Trigger(Scene& scene, int layer, const Vector3& at, const Vector3& size, const Vector3& center) {
    GameObject& go = GameObject::Create(scene, "Trigger");
    go.SetLayer(layer);
    go.GetTransform().SetPosition(at);
    go.AddComponent<BoxCollider>(size, center, true);
    return go;
}

// Where the chain's chip `i` rides when the runner is at z: 0.5 apart behind it along a
// path that snakes across the track.
Vector3 ChainSlot(float runnerZ, int i) {
    const float z = runnerZ - 2.0f - 0.5f * static_cast<float>(i);
    return {2.5f * std::sin(z * 0.15f), 0.08f, z};
}

static void BM_TriggerPass_ChainOnTrack(benchmark::State& state) {
    const int chain = static_cast<int>(state.range(0));
    Application app;
    PhysicsWorld world(app);
    Scene& scene = app.Scenes().ActiveScene();
    constexpr float TrackLength = 600.0f;
    std::vector<Transform*> bars, spinners;
    // Every 20 units: a row of five free chips, a token group or a lens, a bar or a spinner.
    for (int section = 0; section * 20.0f < TrackLength; ++section) {
        const float z = 10.0f + section * 20.0f;
        const float x = static_cast<float>(section % 3 - 1) * 2.5f;
        for (int i = 0; i < 5; ++i) Chip(scene, TokenFreeLayer, true, {x, 0.08f, z + static_cast<float>(i)});
        if (section % 2 == 0)
            Trigger(scene, TokenGroupLayer, {-x, 0, z + 8}, {2.4f, 1.5f, 2.4f}, {0, 0.75f, 0});
        else
            Trigger(scene, LensLayer, {-x * 0.5f, 0, z + 8}, {4.3f, 2, 1}, {0, 1, 0});
        if (section % 4 == 1) bars.push_back(&Trigger(scene, ObstacleLayer, {3, 0, z + 14}, {3, 1.2f, 0.5f}, {0, 1, 0}).GetTransform());
        if (section % 4 == 3)
            spinners.push_back(&Trigger(scene, ObstacleLayer, {0, 0, z + 14}, {5, 1, 0.45f}, {0, 1, 0}).GetTransform());
    }
    // Won chips piled on pads at the end of the track: stacked, each touching the next.
    for (int pile = 0; pile < 8; ++pile)
        for (int level = 0; level < 25; ++level)
            Chip(scene, TokenFreeLayer, true, {static_cast<float>(pile % 4) * 1.5f - 2.25f, 0.08f + 0.4f * level,
                                               TrackLength + 5.0f + static_cast<float>(pile / 4) * 1.5f});
    GameObject& runner = GameObject::Create(scene, "Runner");
    runner.SetLayer(PlayerLayer);
    runner.AddComponent<CapsuleCollider>(0.45f, 2.0f, 1, Vector3{0, 1, 0});
    GameObject& helper = GameObject::Create(runner.GetTransform(), "Helper");
    helper.SetLayer(PlayerHelperLayer);
    helper.AddComponent<BoxCollider>(Vector3{0.9f, 2, 0.9f}, Vector3{0, 1, 0}, true);
    std::vector<Transform*> chips;
    for (int i = 0; i < chain; ++i) chips.push_back(&Chip(scene, TokenLayer, false, ChainSlot(0, i)).GetTransform());

    float runnerZ = 0, time = 0;
    constexpr float Dt = 0.02f, Speed = 12.0f;
    auto step = [&] {
        time += Dt;
        runnerZ += Speed * Dt;
        if (runnerZ > TrackLength) runnerZ -= TrackLength;
        const Vector3 head = ChainSlot(runnerZ, -4);
        runner.GetTransform().SetPosition({head.x, 0, runnerZ});
        for (int i = 0; i < chain; ++i) chips[static_cast<size_t>(i)]->SetPosition(ChainSlot(runnerZ, i));
        for (Transform* bar : bars) {
            Vector3 p = bar->Position();
            p.x = 3.0f * std::sin(time * 2.4f);
            bar->SetPosition(p);
        }
        for (Transform* spinner : spinners) spinner->SetEulerAngles({0, time * 120.0f, 0});
        world.DetectTriggers();
    };
    for (int i = 0; i < 2 * static_cast<int>(TrackLength / (Speed * Dt)); ++i) step();  // the vectors reach full size
    TimeSteps(state, world, step);
}
BENCHMARK(BM_TriggerPass_ChainOnTrack)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

static void BM_RigidStep_RunnerWithSolidChain(benchmark::State& state) {
    const int chain = static_cast<int>(state.range(0));
    Application app;
    PhysicsWorld world(app);
    Scene& scene = app.Scenes().ActiveScene();
    GameObject& runner = GameObject::Create(scene, "Runner");
    runner.SetLayer(PlayerLayer);
    runner.AddComponent<CapsuleCollider>(0.45f, 2.0f, 1, Vector3{0, 1, 0});
    Rigidbody& body = runner.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    Transform& tokens = GameObject::Create(runner.GetTransform(), "Tokens").GetTransform();
    std::vector<Transform*> chips;
    for (int i = 0; i < chain; ++i) {
        Transform& chip = Chip(scene, TokenLayer, false, ChainSlot(0, i)).GetTransform();
        chip.SetParent(&tokens, true);
        chips.push_back(&chip);
    }
    constexpr float Dt = 0.02f, Speed = 12.0f;
    auto step = [&] {
        body.SetVelocity({0, 0, Speed});
        world.StepRigidBodies(Dt);
        const float runnerZ = runner.GetTransform().Position().z;
        for (int i = 0; i < chain; ++i) chips[static_cast<size_t>(i)]->SetPosition(ChainSlot(runnerZ, i));
    };
    for (int i = 0; i < 500; ++i) step();  // the vectors reach full size
    TimeSteps(state, world, step);
}
BENCHMARK(BM_RigidStep_RunnerWithSolidChain)->Arg(15)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
