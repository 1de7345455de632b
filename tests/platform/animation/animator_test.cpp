/*
 * Checks when an animator fires its clip events, how triggers and parameters move it between
 * states, and what its errors say. KidFixture puts the animator and two event receivers on one
 * object and gives it the controller from KidController. Time reaches the animator in two ways:
 * through the application's Frame and Advance, with a driver attached, or directly through the
 * animator's own Advance. The event log stamps calls with the application's clock, so that clock
 * has to be set before the first event arrives.
 */
#include "platform/animation/animator.h"
#include "platform/animation/animator_driver.h"
#include "platform/app/application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace Velmora::Platform;

namespace {

// Records the game time of every clip event it is sent.
class EventLog final : public Component {
public:
    // Borrowed from the application and dereferenced on every event without a null check, so it
    // must be set before the animator runs.
    const Clock* clock = nullptr;
    std::vector<std::pair<std::string, float>> calls;
    bool OnAnimationEvent(std::string_view method) override {
        calls.emplace_back(std::string(method), clock->Time());
        // Returns true for the two events the Eating clip sends, while Witness returns false for
        // everything. Witness still hears them all, so a true result does not end the delivery.
        return method == "OnTake" || method == "OnBite";
    }
    int Count(std::string_view m) const {
        int n = 0;
        for (const auto& c : calls) n += c.first == m;
        return n;
    }
    float FirstTime(std::string_view m) const {
        for (const auto& c : calls)
            if (c.first == m) return c.second;
        // -1 means the event was not logged.
        return -1;
    }
};

// A second receiver on the same object: every component hears every event.
class Witness final : public Component {
public:
    int heard = 0;
    bool OnAnimationEvent(std::string_view) override { return ++heard, false; }
};

std::shared_ptr<AnimatorController> KidController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Contest/SausageKid";
    c->parameters = {{"Eating", AnimatorParameterType::Trigger, 0},
                     {"Winning", AnimatorParameterType::Trigger, 0},
                     {"state", AnimatorParameterType::Int, 0}};
    AnimatorState idle{"Idle", {"Idle", 1, true, {}}, 1};
    // The clip lasts 2 s and loops, so OnTake falls at 0.5, 2.5, 4.5 and so on, and OnBite at 1.5,
    // 3.5, 5.5. The event counts in the tests come from these times.
    AnimatorState eating{"Eating", {"Eat", 2, true, {{0.5f, "OnTake"}, {1.5f, "OnBite"}}}, 1};
    AnimatorState winning{"Winning", {"Win", 1, false, {}}, 1};
    AnimatorState pull{"Pull", {"Pull", 1, true, {}}, 1};
    c->states = {idle, eating, winning, pull};
    // An empty source state matches any state, so Pull can be entered from everywhere once state
    // equals 1. The parameter starts at 0, which keeps that transition quiet in the other tests.
    c->transitions = {
        {"Idle", "Eating", {{AnimatorConditionMode::If, "Eating", 0}}},
        {"Eating", "Winning", {{AnimatorConditionMode::If, "Winning", 0}}},
        {"", "Pull", {{AnimatorConditionMode::Equals, "state", 1}}},
    };
    return c;
}

struct KidFixture {
    Application app;
    AnimatorDriver driver{app};
    GameObject& kid = GameObject::Create(app.Scenes().ActiveScene(), "SausageKid");
    Animator& animator = kid.AddComponent<Animator>();
    EventLog& log = kid.AddComponent<EventLog>();
    Witness& witness = kid.AddComponent<Witness>();
    // The receivers are already on the object when this body runs, and the log gets its clock
    // before the controller is set.
    KidFixture() {
        log.clock = &app.GetClock();
        animator.SetController(KidController());
    }
};

}  // namespace

TEST(AnimatorEvents, FireAtTheirClipTimeAndSoonerWithMoreSpeed) {
    const float frame = 1.0f / 60;
    for (const float speed : {1.0f, 1.5f, 0.5f}) {
        KidFixture f;
        f.animator.SetSpeed(speed);
        f.animator.SetTrigger("Eating");
        f.app.Frame(frame);  // frame 1: the transition into Eating
        // Measured after the frame that enters Eating, so the delays below count from the start of
        // the state and not from the trigger.
        const float start = f.app.GetClock().Time();
        // Dividing by the speed plays 3 s of clip time in every round. At speed 1.5 that takes 2 s
        // of game time, and OnTake is due after 0.5 / 1.5, about 0.33 s. An event fires on a
        // frame, hence the tolerance of one frame.
        f.app.Advance(3.0 / speed, frame);
        EXPECT_NEAR(f.log.FirstTime("OnTake") - start, 0.5f / speed, frame + 1e-4f) << "speed " << speed;
        EXPECT_NEAR(f.log.FirstTime("OnBite") - start, 1.5f / speed, frame + 1e-4f) << "speed " << speed;
        // 1.5 clips played: the take fired in both loops, the bite in the first only.
        EXPECT_EQ(f.log.Count("OnTake"), 2) << speed;
        EXPECT_EQ(f.log.Count("OnBite"), 1) << speed;
        EXPECT_EQ(f.witness.heard, 3) << "every component of the object hears every event";
    }
}

TEST(AnimatorEvents, FireOncePerPassEvenWithLongFrames) {
    KidFixture f;
    f.animator.Play("Eating");
    f.animator.Advance(0.5f);  // lands exactly on the take
    // A step of zero length must not fire the take again although the time still rests exactly on
    // it. The step after it starts from that same point and must not repeat it either.
    f.animator.Advance(0.0f);
    f.animator.Advance(0.5f);
    EXPECT_EQ(f.log.Count("OnTake"), 1);
    // Going from 1 to 8 passes takes at 2.5, 4.5 and 6.5, which with the first one makes 4, and
    // bites at 1.5, 3.5, 5.5 and 7.5.
    f.animator.Advance(7.0f);  // time 8: passes 3.5 loops' worth of events at once
    EXPECT_EQ(f.log.Count("OnTake"), 4);
    EXPECT_EQ(f.log.Count("OnBite"), 4);
}

TEST(AnimatorEvents, DisabledAnimatorIsFrozen) {
    KidFixture f;
    f.animator.Play("Eating");
    f.animator.SetEnabled(false);
    // These 3 s would pass two takes and a bite if the animator were running. The state time stays
    // 0, so after enabling it 0.6 s reaches just the first take, with no catching up.
    f.app.Advance(3.0);
    EXPECT_TRUE(f.log.calls.empty());
    EXPECT_EQ(f.animator.StateTime(), 0.0f);
    f.animator.SetEnabled(true);
    f.app.Advance(0.6);
    EXPECT_EQ(f.log.Count("OnTake"), 1);
}

// From Idle: a Winning trigger waits (no transition on it there), Eating is entered, and
// the pending Winning trigger then moves it on the next frame.
static void ExpectPendingTriggerMovesOnAfterEating(KidFixture& f) {
    EXPECT_TRUE(f.animator.IsInState("Idle"));
    f.animator.SetTrigger("Winning");
    f.app.Frame(1.0 / 60);
    EXPECT_TRUE(f.animator.IsInState("Idle"));
    f.animator.SetTrigger("Eating");
    f.app.Frame(1.0 / 60);
    EXPECT_TRUE(f.animator.IsInState("Eating"));
    // No trigger is set before this frame. The Winning one from before is still pending, because a
    // trigger is used up by the transition that takes it and not by the passing of a frame.
    f.app.Frame(1.0 / 60);
    EXPECT_TRUE(f.animator.IsInState("Winning"));
}

TEST(AnimatorTransitions, TriggersMoveBetweenStatesAndAreConsumed) {
    KidFixture f;
    ExpectPendingTriggerMovesOnAfterEating(f);

    KidFixture g;
    g.animator.SetTrigger("Eating");
    g.animator.ResetTrigger("Eating");
    g.app.Frame(1.0 / 60);
    EXPECT_TRUE(g.animator.IsInState("Idle"));
}

TEST(AnimatorTransitions, IntegerStateParameterSelectsTheState) {
    KidFixture f;
    f.animator.SetInteger("state", 1);
    EXPECT_EQ(f.animator.GetInteger("state"), 1);
    f.app.Frame(1.0 / 60);
    EXPECT_TRUE(f.animator.IsInState("Pull"));
    // The parameter still equals 1 on all these frames, and the transition from any state still
    // matches while in Pull. Re-entering each time would hold StateTime near 0 instead of about
    // 0.5.
    f.app.Advance(0.5);
    EXPECT_TRUE(f.animator.IsInState("Pull"));
    EXPECT_GT(f.animator.StateTime(), 0.45f) << "a held parameter does not restart the state every frame";
}

// Transitions go by the names of the controller set last, whatever order its states and
// parameters are declared in.
TEST(AnimatorTransitions, ANewControllerTransitionsByItsOwnNames) {
    KidFixture f;
    // Runs a frame on the first controller, so that positions of states or parameters remembered
    // from it would give wrong results after the switch.
    f.app.Frame(1.0 / 60);
    auto c = KidController();
    std::reverse(c->states.begin(), c->states.end());
    std::reverse(c->parameters.begin(), c->parameters.end());
    // The reversed list begins with Pull, so the start state is given by name.
    c->defaultState = "Idle";
    f.animator.SetController(c);
    ASSERT_TRUE(f.animator.IsInState("Idle"));
    ExpectPendingTriggerMovesOnAfterEating(f);
    f.animator.SetInteger("state", 1);
    f.app.Frame(1.0 / 60);
    EXPECT_TRUE(f.animator.IsInState("Pull"));
}

TEST(AnimatorErrors, NamesTheControllerAndTheField) {
    KidFixture f;
    const struct { std::function<void()> act; const char* mention; } cases[] = {
        {[&] { f.animator.SetTrigger("Dance"); }, "'Dance'"},
        {[&] { f.animator.SetInteger("Eating", 2); }, "is a trigger, not a int"},
        {[&] {
             auto c = KidController();
             // The controller has three transitions already, so this one gets index 3 in the
             // message.
             c->transitions.push_back({"Idle", "Sleeping", {}});
             f.animator.SetController(c);
         }, "transitions[3].to 'Sleeping'"},
    };
    for (const auto& c : cases) {
        try {
            c.act();
            // Reached when the action returns normally. An exception of another type passes the
            // handler and fails the test as well.
            ADD_FAILURE() << "no error for " << c.mention;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.mention), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Contest/SausageKid"), std::string::npos) << e.what();
        }
    }
}
