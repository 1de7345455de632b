// Headless (poses not drawn), an animator skips writing poses only when they feed nothing
// but drawing; anything physics, game code or an event handler may read keeps moving.
#include "platform/animation/animator.h"
#include "platform/animation/animator_driver.h"
#include "platform/app/application.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Velmora::Platform;

namespace {

// Sits on the figure's root and receives its clip events. The count in steps is how a test tells a
// fired event from one that was skipped.
class StepCounter final : public Component {
public:
    int steps = 0;
    // The += takes the whole comparison, so a matching name adds 1 and another name adds 0. The
    // comma then discards that sum, and the method returns false either way.
    bool OnAnimationEvent(std::string_view method) override { return steps += method == "OnStep", false; }
};

// A figure whose "Run" clip lifts a node ("Body/Leg", "Body" or the figure itself).
std::shared_ptr<AnimatorController> RunController(const std::string& path, bool withEvent) {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Figures/HeadlessTest";
    c->parameters = {{"Stop", AnimatorParameterType::Trigger, 0}};
    AnimatorState run;
    run.name = "Run";
    run.clip.name = "Run";
    run.clip.length = 1;
    run.clip.loop = true;
    ClipCurve lift;
    lift.path = path;
    lift.property = AnimationProperty::Position;
    AnimationKey a, b;
    a.time = 0;
    a.value = {0, 0, 0};
    b.time = 0.5f;
    b.value = {0, 2, 0};
    // The node climbs 2 units in the first half second, so after 0.25 s it stands at y = 1. The
    // tests below rely on that slope.
    lift.keys = {a, b};
    run.clip.curves = {lift};
    if (withEvent) run.clip.events = {{0.25f, "OnStep"}};
    // Idle starts as a full copy of Run and then loses its curves and events, so it keeps the
    // length of 1 and the loop but moves no node and calls nothing.
    AnimatorState idle = run;
    idle.name = idle.clip.name = "Idle";
    idle.clip.curves.clear();
    idle.clip.events.clear();
    c->states = {run, idle};
    c->transitions = {{"Run", "Idle", {{AnimatorConditionMode::If, "Stop", 0}}}};
    return c;
}

struct Figure {
    // Members are built in declaration order: the application comes first because the physics
    // world and the driver take it, and each node needs its parent before it. Reordering these
    // lines would use a member before it exists.
    Application app;
    PhysicsWorld physics{app};
    AnimatorDriver driver{app};
    GameObject& root = GameObject::Create(app.Scenes().ActiveScene(), "Runner");
    GameObject& body = GameObject::Create(root.GetTransform(), "Body");
    GameObject& leg = GameObject::Create(body.GetTransform(), "Leg");
    Animator* animator = nullptr;
    StepCounter& counter = root.AddComponent<StepCounter>();

    Figure(const std::string& path, bool withEvent, bool drawn) {
        driver.SetPosesDrawn(drawn);
        animator = &root.AddComponent<Animator>();
        // Body and Leg already exist here, so the curve's path has a node to resolve to when the
        // controller is set.
        animator->SetController(RunController(path, withEvent));
    }
    Transform& Node(const std::string& path) {
        if (path == "Body") return body.GetTransform();
        if (path == "Body/Leg") return leg.GetTransform();
        // Any other path, the empty one included, gives the figure's own object.
        return root.GetTransform();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) app.Frame(1.0 / 60);
    }
};

}  // namespace

TEST(AnimatorHeadless, PosesMoveUnlessTheyOnlyShowAndNothingIsDrawn) {
    enum class Collider { None, OnLeg, OnBody, BelowTheLeg };
    struct Case {
        const char* what;
        std::string path;
        bool event;
        Collider collider;
        bool drawn;
        bool moves;
    };
    // With nothing drawn, a node must still move if it is the figure's own object, if the clip has
    // an event, or if a collider sits on it or below it. A collider on its parent does not count,
    // as the last row shows.
    const Case cases[] = {
        {"a limb nothing reads, drawn", "Body/Leg", false, Collider::None, true, true},
        {"a limb nothing reads, headless", "Body/Leg", false, Collider::None, false, false},
        {"a limb with a collider, headless", "Body/Leg", false, Collider::OnLeg, false, true},
        {"a body whose limb has a collider, headless", "Body", false, Collider::BelowTheLeg, false, true},
        {"a clip with an event, headless", "Body/Leg", true, Collider::None, false, true},
        {"the figure's own object, headless", "", false, Collider::None, false, true},
        {"a limb beside the collider's node, headless", "Body/Leg", false, Collider::OnBody, false, false},
    };
    for (const Case& c : cases) {
        // The collider joins after the controller is set, as a template's later components do.
        Figure f(c.path, c.event, c.drawn);
        if (c.collider != Collider::None) {
            // BelowTheLeg gets a new child under the leg, two levels below the animated Body, so
            // the search for readers has to cover the whole subtree and not just the node itself.
            GameObject& on = c.collider == Collider::OnLeg    ? f.leg
                             : c.collider == Collider::OnBody ? f.body
                                                              : GameObject::Create(f.leg.GetTransform(), "Hitbox");
            on.AddComponent<BoxCollider>(Vector3{1, 1, 1});
        }
        Transform& node = f.Node(c.path);
        const float before = node.LocalPosition().y;
        // 15 frames of 1/60 s make 0.25 s, which lifts a moving node by 1. The 0.5 margin below
        // lies halfway between that and standing still.
        f.Run(15);
        EXPECT_EQ(node.LocalPosition().y > before + 0.5f, c.moves) << c.what;
        // The drawn row is left out because there the node moves even though nothing but drawing
        // reads it, so moves says nothing about PosesOnlyShow.
        if (!c.drawn) {
            EXPECT_EQ(f.animator->PosesOnlyShow(), !c.moves) << c.what;
        }
    }
}

TEST(AnimatorHeadless, SkippedPosesStillKeepTimeTransitionsAndCatchUpWhenDrawn) {
    Figure f("Body/Leg", false, false);
    f.Run(15);
    EXPECT_NEAR(f.animator->StateTime(), 0.25f, 1e-3f);
    EXPECT_FLOAT_EQ(f.leg.GetTransform().LocalPosition().y, 0);
    // One drawn frame is enough to catch up: the pose follows from the state time, now 16/60 s,
    // and not from the single frame just run. The expected height is 2 * 0.2667 / 0.5, about 1.07.
    f.driver.SetPosesDrawn(true);
    f.Run(1);
    EXPECT_NEAR(f.leg.GetTransform().LocalPosition().y, 2 * (16.0f / 60) / 0.5f, 1e-3f);
    f.driver.SetPosesDrawn(false);
    // Drawing is off again, so this shows that a trigger still changes the state while poses are
    // skipped.
    f.animator->SetTrigger("Stop");
    f.Run(1);
    EXPECT_TRUE(f.animator->IsInState("Idle"));
}

TEST(AnimatorHeadless, EventsStillFireHeadless) {
    Figure f("Body/Leg", true, false);
    // 60 frames cover one second, which passes the event at 0.25 s once. The next pass would come
    // at 1.25 s.
    f.Run(60);
    EXPECT_EQ(f.counter.steps, 1);
    EXPECT_FALSE(f.animator->PosesOnlyShow());
}
