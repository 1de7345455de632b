/*
 * Checks how a frame is divided into stages and fixed steps, and how work posted from other
 * threads gets back to the main one. Tests feed frame lengths by hand and then compare counters,
 * clock values or the recorded order. Scaled time drives the fixed steps, while unscaled time
 * follows the real frame length. The queue tests use MainThreadQueue alone, without an
 * application.
 */
#include "platform/app/application.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace Velmora::Platform;

namespace {

class Stepper : public Component {
public:
    int updates = 0, fixedUpdates = 0;

protected:
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
};

}  // namespace

TEST(FrameLoop, FixedStepsFollowScaledTime) {
    // The fixed step is 0.02 s of scaled time, so one second at half speed gives 0.5 / 0.02 = 25
    // steps.
    const struct { float timeScale; double seconds; int fixedSteps; } cases[] = {
        {1.0f, 1.0, 50}, {0.5f, 1.0, 25}, {0.0f, 1.0, 0}, {2.0f, 0.5, 50},
    };
    for (const auto& c : cases) {
        Application app;
        Stepper& s = GameObject::Create(app.Scenes().ActiveScene(), "S").AddComponent<Stepper>();
        app.GetClock().SetTimeScale(c.timeScale);
        app.Advance(c.seconds);
        EXPECT_EQ(s.fixedUpdates, c.fixedSteps) << "time scale " << c.timeScale;
        // Update runs once per frame whatever the time scale, even at 0, and Advance makes 60
        // frames a second here.
        EXPECT_EQ(s.updates, 60 * c.seconds) << "time scale " << c.timeScale;
        EXPECT_NEAR(app.GetClock().UnscaledTime(), c.seconds, 1e-6);
        EXPECT_NEAR(app.GetClock().Time(), c.seconds * c.timeScale, 1e-6);
    }
}

TEST(FrameLoop, ALongHitchAdvancesScaledTimeByAThirdOfASecondAtMost) {
    Application app;
    Stepper& s = GameObject::Create(app.Scenes().ActiveScene(), "S").AddComponent<Stepper>();
    app.Frame(2.0);
    // The 2 s frame is cut to 1/3 s of scaled time, which holds 16 whole steps of 0.02 s and a
    // rest.
    EXPECT_EQ(s.fixedUpdates, 16);
    EXPECT_NEAR(app.GetClock().Time(), 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(app.GetClock().UnscaledTime(), 2.0, 1e-6);
}

TEST(FrameLoop, StagesRunInFrameOrderAndDeltaIsTheFixedStepInsideOne) {
    Application app;
    std::vector<std::string> order;
    float fixedDelta = 0;
    app.Stage(FrameStage::Input).Add([&] { order.push_back("input"); });
    app.Stage(FrameStage::Update).Add([&] { order.push_back("update"); });
    app.Stage(FrameStage::Tweens).Add([&] { order.push_back("tweens"); });
    app.Stage(FrameStage::FixedServices).Add([&] {
        order.push_back("fixed");
        fixedDelta = app.GetClock().DeltaTime();
    });
    app.Stage(FrameStage::FixedPhysics).Add([&] { order.push_back("physics"); });
    app.Stage(FrameStage::FixedTriggers).Add([&] { order.push_back("triggers"); });
    app.Stage(FrameStage::EndOfFrame).Add([&] { order.push_back("end"); });
    // Posted before the frame starts, yet it runs after the end-of-frame stage.
    app.GetMainThreadQueue().Post([&] { order.push_back("queued"); });
    // Long enough for two fixed steps with 0.005 s left over, so the three fixed stages run twice,
    // as a group each time.
    app.Frame(0.045);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "update", "tweens", "fixed", "physics", "triggers", "fixed",
                                               "physics", "triggers", "end", "queued"}));
    EXPECT_FLOAT_EQ(fixedDelta, 0.02f);
    EXPECT_FLOAT_EQ(app.GetClock().DeltaTime(), 0.045f);
}

TEST(MainThreadQueue, RunsPostsFromAnyThreadOnceInOrderOfPosting) {
    MainThreadQueue q;
    std::vector<int> ran;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&q, &ran, t] {
            // The threads only post; the vector is written later, by the Drain call on the test's
            // own thread, so it needs no lock.
            for (int i = 0; i < 100; ++i) q.Post([&ran, t, i] { ran.push_back(t * 1000 + i); });
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(q.Drain(), 400u);
    EXPECT_EQ(q.Drain(), 0u);
    ASSERT_EQ(ran.size(), 400u);
    // A value is the thread number times 1000 plus the post number, so 2037 is post 37 of thread
    // 2. How the threads interleave is left open.
    for (int t = 0; t < 4; ++t) {  // each thread's posts keep their order
        int last = -1;
        for (int v : ran)
            if (v / 1000 == t) {
                EXPECT_GT(v, last);
                last = v;
            }
    }
}

TEST(MainThreadQueue, WorkPostedWhileDrainingRunsNextTime) {
    MainThreadQueue q;
    int later = 0;
    // The inner post arrives while the first Drain is running and has to wait for the second, so
    // work that keeps posting itself cannot hold up a frame forever.
    q.Post([&] { q.Post([&] { ++later; }); });
    q.Drain();
    EXPECT_EQ(later, 0);
    q.Drain();
    EXPECT_EQ(later, 1);
}
