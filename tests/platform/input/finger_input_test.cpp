/*
 * Feeds raw touches into the finger input of a small application and checks the events that come
 * out of its frames. Touches given between frames are gathered and reported in the next one,
 * before the game's own update stage. The fixture writes each event to a log with its frame number
 * and keeps a copy of each updated finger for checks on movement, age and flags. The later tests
 * cover extra fingers, movement scaled by screen density, and the decision whether a touch began
 * over the user interface.
 */
#include "platform/app/application.h"
#include "platform/camera/screen.h"
#include "platform/input/finger_input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_hit_tester.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Velmora::Platform;

namespace {

// Records every finger event with the frame it came in and the update's count then.
struct InputFixture {
    Application app;
    Screen screen{540, 960, 0};
    // Built from the two members above, so it has to stay declared after them.
    FingerInput input{app, screen};
    std::vector<std::string> log;
    std::vector<Finger> updates;
    int updatesRun = 0;
    InputFixture() {
        // The handlers capture this, so a fixture must not be copied or moved once it is
        // constructed.
        input.OnFingerDown.Add([this](const Finger& f) { log.push_back("down " + std::to_string(f.Index) + " @" + Frame()); });
        input.OnFingerUpdate.Add([this](const Finger& f) {
            log.push_back("update " + std::to_string(f.Index) + " @" + Frame());
            updates.push_back(f);
        });
        input.OnFingerUp.Add([this](const Finger& f) { log.push_back("up " + std::to_string(f.Index) + " @" + Frame()); });
        // The game's update must see the frame's finger already.
        app.Stage(FrameStage::Update).Add([this] { log.push_back("game update @" + Frame()); });
    }
    // Read when an event arrives, so the log shows the frame of delivery and not the one in which
    // the touch was given.
    std::string Frame() { return std::to_string(app.GetClock().FrameCount()); }
};

}  // namespace

TEST(FingerEvents, UpdateComesEveryFrameIncludingDownAndUpFramesBeforeTheGameUpdate) {
    InputFixture f;
    f.input.TouchBegan(0, {100, 100});
    f.app.Frame(1.0 / 60);
    f.app.Frame(1.0 / 60);  // no raw touch at all this frame
    f.input.TouchMoved(0, {110, 100});
    // The end position counts as movement too: from 100 to 110 and then to 120 makes the delta of
    // 20 checked below.
    f.input.TouchEnded(0, {120, 100});
    f.app.Frame(1.0 / 60);
    f.app.Frame(1.0 / 60);
    const std::vector<std::string> expected = {
        "down 0 @1", "update 0 @1", "game update @1", "update 0 @2", "game update @2",
        "update 0 @3", "up 0 @3", "game update @3", "game update @4",
    };
    EXPECT_EQ(f.log, expected);
    ASSERT_EQ(f.updates.size(), 3u);
    EXPECT_EQ(f.updates[0].ScreenDelta(), Vector2(0, 0));
    EXPECT_EQ(f.updates[2].ScreenDelta(), Vector2(20, 0));  // every move of the frame adds up
    EXPECT_TRUE(f.updates[0].Down);
    EXPECT_TRUE(f.updates[2].Up);
    // Age is 0 in the frame of the touch and grows by one sixtieth in each of the next two; the
    // tolerance absorbs float rounding.
    EXPECT_NEAR(f.updates[2].Age, 2.0f / 60, 1e-5f);
}

TEST(FingerEvents, ASecondSimultaneousFingerProducesNoEvents) {
    InputFixture f;
    f.input.TouchBegan(0, {100, 100});
    f.app.Frame(1.0 / 60);
    f.input.TouchBegan(1, {300, 300});
    f.input.TouchMoved(1, {320, 300});
    f.app.Frame(1.0 / 60);
    f.input.TouchEnded(0, {100, 100});
    f.app.Frame(1.0 / 60);
    f.input.TouchMoved(1, {340, 300});  // still down after the first lifted: still ignored
    f.input.TouchEnded(1, {340, 300});
    f.app.Frame(1.0 / 60);
    // Matches entries such as "down 1 @2" but not "update 0 @1", where the 1 is the frame number.
    for (const auto& line : f.log) EXPECT_EQ(line.find(" 1 @"), std::string::npos) << line;
    // The ignored finger is left out of the count as well as the events.
    EXPECT_EQ(f.input.FingerCount(), 0);

    // With multi-touch switched on both fingers report.
    f.input.SetMultiTouch(true);
    f.input.TouchBegan(3, {10, 10});
    f.input.TouchBegan(4, {20, 20});
    f.app.Frame(1.0 / 60);
    EXPECT_EQ(f.input.FingerCount(), 2);
}

TEST(FingerEvents, ScaledDeltaIsResolutionIndependent) {
    // The expected values follow movement times 200 / dpi: 30 pixels become 15 at 400 dpi and 60
    // at 100 dpi. A density of 0 gives the same result as 200.
    const struct { float dpi; Vector2 expected; } cases[] = {{400, {15, -5}}, {200, {30, -10}}, {0, {30, -10}}, {100, {60, -20}}};
    for (const auto& c : cases) {
        // A new fixture for each density, so the list of updates starts empty.
        InputFixture f;
        f.screen.SetDpi(c.dpi);
        f.input.TouchBegan(0, {100, 100});
        f.app.Frame(1.0 / 60);
        f.input.TouchMoved(0, {130, 90});
        f.app.Frame(1.0 / 60);
        ASSERT_EQ(f.updates.size(), 2u);
        // Entry 0 belongs to the frame of the touch, which has no movement yet; entry 1 holds the
        // move of (30, -10).
        EXPECT_EQ(f.updates[1].ScaledDelta(), c.expected) << "dpi " << c.dpi;
    }
}

TEST(FingerEvents, BeganOverUiIsDecidedOnceAtDownByTheHitTest) {
    InputFixture f;
    GameObject& canvas = GameObject::Create(f.app.Scenes().ActiveScene(), "SceneCanvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>();
    GameObject& settings = GameObject::Create(canvas.GetTransform(), "SettingsButton");
    auto& rect = settings.AddComponent<RectTransform>();
    rect.SetSizeDelta({200, 200});  // centred, 100×100 pixels on this screen
    settings.AddComponent<Button>();
    UiHitTester hits{f.app.Scenes(), f.screen};
    // The callback keeps a reference to the hit tester, so touches may be processed only while
    // that local is alive.
    f.input.SetGuiHitTest([&hits](Vector2 p) { return hits.IsOverUi(p); });

    // The centre of the screen, inside the button, which covers 220 to 320 across and 430 to 530
    // down.
    f.input.TouchBegan(0, {270, 480});
    f.app.Frame(1.0 / 60);
    f.input.TouchMoved(0, {10, 10});  // dragging off the button does not change it
    f.app.Frame(1.0 / 60);
    ASSERT_EQ(f.updates.size(), 2u);
    EXPECT_TRUE(f.updates[0].StartedOverGui);
    EXPECT_TRUE(f.updates[1].StartedOverGui);
    // With multi-touch off, the first finger has to lift before the next touch can be reported.
    f.input.TouchEnded(0, {10, 10});
    f.app.Frame(1.0 / 60);

    // Uses index 0 again, far from the button, so the flag has to be decided anew and not carried
    // over from the last touch.
    f.input.TouchBegan(0, {10, 900});
    f.app.Frame(1.0 / 60);
    EXPECT_FALSE(f.updates.back().StartedOverGui);
    settings.GetComponent<Button>()->SetInteractable(false);
    f.input.TouchEnded(0, {10, 900});
    // The same point that counted as over the interface before; only the button's state differs
    // now.
    f.input.TouchBegan(5, {270, 480});
    f.app.Frame(1.0 / 60);
    EXPECT_FALSE(f.updates.back().StartedOverGui) << "a button that cannot be pressed is not interactive UI";
}
