// Cost of sampling keyframed clips: N runner figures (ten animated nodes each, the shape of
// the figures in assets/Figures) advanced by the animator driver every frame, and proof
// that a steady frame allocates nothing, cross-fades included.
#include "platform/animation/animator.h"
#include "platform/animation/animator_driver.h"
#include "platform/app/application.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "allocation_counter.h"

using namespace Velmora::Platform;

namespace {
constexpr double Frame = 1.0 / 60.0;
// A parent stands before its children, because Crowd builds the nodes in this order and looks each
// parent up by path. "Body/ArmL/HandL" placed ahead of "Body/ArmL" would find no parent. The same
// strings are the curve paths, so both uses must stay in step.
const char* const Nodes[] = {"Body", "Body/Head", "Body/ArmL", "Body/ArmR", "Body/ArmL/HandL",
                             "Body/ArmR/HandR", "LegL", "LegR", "LegL/FootL", "LegR/FootR"};

// Builds one wave of four keys at 0, 1/4, 1/2 and 3/4 of the length, with no key at the end
// itself. A length of 0.6 gives times 0, 0.15, 0.3 and 0.45.
ClipCurve Swing(const char* path, float amplitude, float length, AnimationProperty property) {
    ClipCurve c;
    c.path = path;
    c.property = property;
    c.interpolation = AnimationInterpolation::Smooth;
    for (int k = 0; k < 4; ++k) {
        AnimationKey key;
        key.time = length * static_cast<float>(k) / 4;
        // The wave runs 0, +amplitude, 0, -amplitude. With amplitude 35 the rotation keys peak at
        // {35, 0, 7} and {-35, 0, -7}; a position curve with amplitude 6 moves y between 1.06 and
        // 0.94.
        const float s = (k == 1 ? 1.0f : k == 3 ? -1.0f : 0.0f) * amplitude;
        key.value = property == AnimationProperty::Rotation ? Vector3{s, 0, s * 0.2f} : Vector3{0, 1 + s * 0.01f, 0};
        c.keys.push_back(key);
    }
    return c;
}

// One controller serves the whole crowd, shared as const, so no figure may change it. The strings
// tie it together: a transition's target must match a state name and its condition a parameter
// name, and the benchmarks fire these same parameters.
std::shared_ptr<const AnimatorController> RunnerController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Bench/Runner";
    c->parameters = {{"Run", AnimatorParameterType::Trigger, 0}, {"Idle", AnimatorParameterType::Trigger, 0}};
    AnimatorState run;
    run.name = run.clip.name = "Run";
    run.clip.length = 0.6f;
    run.clip.loop = true;
    AnimatorState idle;
    idle.name = idle.clip.name = "Idle";
    idle.clip.length = 2.0f;
    idle.clip.loop = true;
    for (const char* n : Nodes) {
        run.clip.curves.push_back(Swing(n, 35, run.clip.length, AnimationProperty::Rotation));
        idle.clip.curves.push_back(Swing(n, 4, idle.clip.length, AnimationProperty::Rotation));
    }
    // The extra position curve gives Run eleven curves against ten for Idle. It must be added
    // before the states are assigned below, since that copies the local objects.
    run.clip.curves.push_back(Swing("Body", 6, run.clip.length, AnimationProperty::Position));
    c->states = {idle, run};
    c->transitions = {{"", "Run", {{AnimatorConditionMode::If, "Run", 0}}}, {"", "Idle", {{AnimatorConditionMode::If, "Idle", 0}}}};
    return c;
}

// The driver is built on the app and so is declared after it, which also destroys it first. The
// animator pointers do not own anything: the figures live in the app's scene and are valid only as
// long as the Crowd.
struct Crowd {
    Application app;
    AnimatorDriver driver{app};
    std::vector<Animator*> animators;

    explicit Crowd(int n) {
        auto controller = RunnerController();
        for (int i = 0; i < n; ++i) {
            GameObject& root = GameObject::Create(app.Scenes().ActiveScene(), "Runner" + std::to_string(i));
            for (const char* path : Nodes) {
                std::string p = path;
                const auto slash = p.rfind('/');
                // A path without a slash hangs under the root. Otherwise the part before the last
                // slash names the parent and the rest the new node: "Body/ArmL/HandL" becomes
                // "HandL" under "Body/ArmL".
                Transform* parent = slash == std::string::npos ? &root.GetTransform() : root.GetTransform().Find(p.substr(0, slash));
                GameObject::Create(*parent, slash == std::string::npos ? p : p.substr(slash + 1));
            }
            Animator& a = root.AddComponent<Animator>();
            a.SetController(controller);
            a.SetTrigger("Run");
            animators.push_back(&a);
        }
        // Half a second of frames runs before anything is measured, so the start of the Run
        // trigger and first-use allocations fall outside the count.
        for (int f = 0; f < 30; ++f) app.Frame(Frame);
    }
};

void Report(benchmark::State& state, long long allocations, int n) {
    state.counters["animators"] = n;
    // Rate plus invert turns the total into seconds per animator per frame: 100 animators over
    // 1,000 frames in 0.5 s give 5 microseconds. This keeps the sizes comparable.
    state.counters["per_animator"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

// Every figure running: eleven curves of four keys sampled per figure per frame.
void BM_AnimatorsRunning(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Crowd crowd(n);
    const long long before = Bench::AllocationCount();
    for (auto _ : state) crowd.app.Frame(Frame);
    // The difference is worked out before Report runs, so allocations made while filling the
    // counters are not charged to the frames.
    Report(state, Bench::AllocationCount() - before, n);
}
BENCHMARK(BM_AnimatorsRunning)->Arg(100)->Arg(1000);

// Every figure switching between Run and Idle twice a second, so a quarter of the frames blend.
void BM_AnimatorsCrossFading(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Crowd crowd(n);
    int frame = 0;
    const long long before = Bench::AllocationCount();
    for (auto _ : state) {
        // The crowd enters in Run, so frame 30 asks for Idle, frame 60 for Run, frame 90 for Idle
        // again. Setting the triggers is inside the timed loop, and its cost and allocations count
        // too.
        if (++frame % 30 == 0)
            for (Animator* a : crowd.animators) a->SetTrigger(frame % 60 == 0 ? "Run" : "Idle");
        crowd.app.Frame(Frame);
    }
    Report(state, Bench::AllocationCount() - before, n);
}
BENCHMARK(BM_AnimatorsCrossFading)->Arg(100);
}  // namespace

BENCHMARK_MAIN();
