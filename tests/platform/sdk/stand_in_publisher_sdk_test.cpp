// The publisher SDK stand-in: its start scene, its core object, its analytics log.
#include "game/telemetry/telemetry_test_support.h"
#include "platform/sdk/publisher_sdk_core.h"
#include "platform/sdk/stand_in_publisher_sdk.h"

#include <gtest/gtest.h>

using namespace Velmora;
using Platform::StandInPublisherSdk;
using TelemetryTests::Records;
using TelemetryTests::TempFolder;

namespace {

struct PublisherRig {
    // Members are initialised in the order they are declared, so data, app and scheduler must stay
    // above sdk, whose arguments use them.
    explicit PublisherRig(StandInPublisherSdk::Settings settings) : sdk(settings, app.Scenes(), scheduler, app.GetClock(), data.Path()) {
        // The handler captures this rig's address, so a rig must not be copied or moved once it is
        // built.
        sdk.SetScenePassedHandler([this] {
            ++passes;
            passedAt = app.GetClock().UnscaledTimeAsDouble();
        });
    }
    TempFolder data;
    Platform::Application app;
    Platform::RealTimeScheduler scheduler{app};
    StandInPublisherSdk sdk;
    int passes = 0;
    // Stays at -1 until the start scene has passed.
    double passedAt = -1;
};

}  // namespace

TEST(PublisherSdkStandIn, PassesItsStartSceneOnceAfterTheConfiguredDelay) {
    PublisherRig rig({.startSceneSeconds = 1.25, .passesStartScene = true});
    rig.sdk.Launch();
    // The first advance stops at 1.2 seconds, just short of the 1.25 delay, and the next one
    // reaches 1.3, just beyond it.
    rig.app.Advance(1.2);
    EXPECT_EQ(rig.passes, 0);
    EXPECT_FALSE(rig.sdk.HasPassedStartScene());
    rig.app.Advance(0.1);
    EXPECT_EQ(rig.passes, 1);
    EXPECT_TRUE(rig.sdk.HasPassedStartScene());
    EXPECT_GE(rig.passedAt, 1.25 - 1e-9);
    // The handler runs on a frame, so it may come up to one sixtieth of a second after the delay
    // has run out.
    EXPECT_LE(rig.passedAt, 1.25 + 1.0 / 60.0);
    rig.app.Advance(5);
    EXPECT_EQ(rig.passes, 1);
}

TEST(PublisherSdkStandIn, DoesNothingBeforeLaunchAndNeverPassesWhenToldNotTo) {
    PublisherRig idle({.startSceneSeconds = 0.1, .passesStartScene = true});
    // This is ten times the configured delay, so the start scene would have passed if the delay
    // counted without Launch.
    idle.app.Advance(1);
    EXPECT_EQ(idle.passes, 0);
    PublisherRig stuck({.startSceneSeconds = 0.1, .passesStartScene = false});
    stuck.sdk.Launch();
    stuck.app.Advance(10);
    EXPECT_EQ(stuck.passes, 0);
    // A second Launch is refused even though the start scene has not passed.
    EXPECT_THROW(stuck.sdk.Launch(), std::logic_error);
}

TEST(PublisherSdkStandIn, ItsCoreObjectIsFoundByTypeAndSurvivesSceneLoads) {
    PublisherRig rig({});
    rig.app.Scenes().RegisterScene("Game", [](Platform::Scene&) {});
    // The core object does not exist until Launch creates it.
    EXPECT_EQ(rig.app.Scenes().FindObjectOfType<Platform::PublisherSdkCore>(), nullptr);
    rig.sdk.Launch();
    rig.app.Scenes().LoadSceneNow("Game");
    // Loading the same scene again also replaces a "Game" scene that was already active, not just
    // the initial one.
    rig.app.Scenes().LoadSceneNow("Game");
    auto* core = rig.app.Scenes().FindObjectOfType<Platform::PublisherSdkCore>();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->GetGameObject().Name(), StandInPublisherSdk::CoreObjectName);
    // Living in the keep-alive scene is what carries the object through both loads. The addresses
    // are compared to show it is that very scene.
    EXPECT_EQ(&core->GetGameObject().GetScene(), &rig.app.Scenes().KeepAliveScene());
}

TEST(PublisherSdkStandIn, WritesReportsWithTheClocksRealTimeAndKeepsParameterOrder) {
    PublisherRig rig({.startSceneSeconds = 0.5, .passesStartScene = true});
    rig.sdk.Launch();
    // At 0.75 seconds the start scene, due at 0.5, has passed, so the reports below are accepted.
    rig.app.Advance(0.75);
    rig.sdk.ReportLevelStarted(3);
    Platform::PublisherSdkEventParameters params;
    params.StringValues = {{"LevelName", "3"}};
    params.IntValues = {{"Multiplier", 3}, {"MultipliedCoins", 750}};
    rig.sdk.ReportCustomEvent("LevelEndClaimWithRewardedButtonClicked", 3, &params);
    rig.sdk.ReportCustomEvent("level_loaded", 4, nullptr);
    const auto records = Records(rig.sdk.LogFile());
    // The passing of the start scene is logged too, ahead of the three reports.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0]["event"], "start_scene_passed");
    EXPECT_EQ(records[1]["event"], "level_started");
    EXPECT_EQ(records[1]["level"], 3);
    EXPECT_NEAR(records[1]["time"].get<double>(), 0.75, 1e-9);
    EXPECT_EQ(records[2]["ints"]["MultipliedCoins"], 750);
    // A JSON object sorts its keys by default, which would put "MultipliedCoins" before
    // "Multiplier". The order the caller gave is therefore checked in an array of its own.
    EXPECT_EQ(records[2]["intOrder"], (nlohmann::json{"Multiplier", "MultipliedCoins"}));
    EXPECT_EQ(records[2]["strings"]["LevelName"], "3");
    // A null parameter pointer leaves the key out altogether.
    EXPECT_FALSE(records[3].contains("strings"));
    EXPECT_EQ(records[3]["level"], 4);
}

TEST(PublisherSdkStandIn, RejectsReportsBeforeItsStartSceneHasPassed) {
    PublisherRig rig({.startSceneSeconds = 1, .passesStartScene = true});
    rig.sdk.Launch();
    // Launch has been called but no time has passed, so being launched is not enough for a report
    // to be accepted.
    EXPECT_THROW(rig.sdk.ReportLevelCompleted(1), std::logic_error);
    EXPECT_THROW(rig.sdk.ReportCustomEvent("LevelEndTotalCoins", 1, nullptr), std::logic_error);
    EXPECT_TRUE(Records(rig.sdk.LogFile()).empty());
}
