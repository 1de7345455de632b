// The social network SDK stand-in: its three ways of starting up and its app-event log.
#include "game/telemetry/telemetry_test_support.h"
#include "platform/sdk/stand_in_social_sdk.h"

#include <gtest/gtest.h>

using namespace Velmora;
using Platform::StandInSocialSdk;
using InitOutcome = StandInSocialSdk::InitOutcome;
using TelemetryTests::Records;
using TelemetryTests::TempFolder;

TEST(SocialSdkStandIn, StartsUpAsConfigured) {
    // Each row gives the state before Init, the seconds until the answer and the state once the
    // answer has come.
    const struct {
        InitOutcome outcome;
        bool initialisedAtFirst;
        double answersAfter;
        bool initialisedAtEnd;
    } cases[] = {
        {InitOutcome::AlreadyInitialized, true, 0.0, true},
        {InitOutcome::SucceedsAfterDelay, false, 0.4, true},
        {InitOutcome::Fails, false, 0.4, false},
    };
    for (const auto& c : cases) {
        TempFolder data;
        Platform::Application app;
        Platform::RealTimeScheduler scheduler(app);
        // The 0.4-second delay is passed in all three cases, but an SDK that is already
        // initialised is expected to answer at 0.
        StandInSocialSdk sdk({c.outcome, 0.4}, scheduler, app.GetClock(), data.Path());
        EXPECT_EQ(sdk.IsInitialized(), c.initialisedAtFirst) << static_cast<int>(c.outcome);
        int answers = 0;
        double answeredAt = -1;
        sdk.Init([&] {
            ++answers;
            answeredAt = app.GetClock().UnscaledTimeAsDouble();
        });
        // This holds for the already initialised case too, so a caller can finish its own setup
        // after Init returns before the callback runs.
        EXPECT_EQ(answers, 0) << "the answer never comes inside Init";
        app.Advance(1);
        // Failure is answered as well, exactly once. The callback carries no result, so a caller
        // has to ask IsInitialized how it went.
        EXPECT_EQ(answers, 1) << static_cast<int>(c.outcome);
        // The answer arrives on a frame, so it may be up to one frame away from the nominal time.
        EXPECT_NEAR(answeredAt, c.answersAfter, 1.0 / 60.0 + 1e-9) << static_cast<int>(c.outcome);
        EXPECT_EQ(sdk.IsInitialized(), c.initialisedAtEnd) << static_cast<int>(c.outcome);
    }
}

TEST(SocialSdkStandIn, LogsAppEventsOnlyOnceInitialised) {
    TempFolder data;
    Platform::Application app;
    Platform::RealTimeScheduler scheduler(app);
    StandInSocialSdk sdk({InitOutcome::SucceedsAfterDelay, 0.2}, scheduler, app.GetClock(), data.Path());
    EXPECT_THROW(sdk.LogAppEvent("Start-Level-1", std::nullopt), std::logic_error);
    // Init accepts a null callback, and the SDK still becomes initialised after 0.2 seconds.
    sdk.Init(nullptr);
    app.Advance(0.5);
    sdk.LogAppEvent("Start-Level-1", std::nullopt);
    sdk.LogAppEvent("Purchase", 4.99);
    const auto records = Records(sdk.LogFile());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["event"], "Start-Level-1");
    // An event without a value leaves the key out of its record.
    EXPECT_FALSE(records[0].contains("valueToSum"));
    EXPECT_NEAR(records[0]["time"].get<double>(), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(records[1]["valueToSum"].get<double>(), 4.99);
}

TEST(SocialSdkStandIn, AnAnswerStillPendingWhenTheSdkGoesIsNeverDelivered) {
    TempFolder data;
    Platform::Application app;
    Platform::RealTimeScheduler scheduler(app);
    // Declared outside the block so that the callback's reference would still be valid if the
    // answer came after the SDK had gone.
    int answers = 0;
    {
        StandInSocialSdk sdk({InitOutcome::SucceedsAfterDelay, 0.3}, scheduler, app.GetClock(), data.Path());
        sdk.Init([&] { ++answers; });
    }
    // The SDK's destructor has to withdraw its scheduled answer. An entry left here would run
    // against a destroyed SDK once time moves on.
    EXPECT_EQ(scheduler.Pending(), 0u);
    app.Advance(1);
    EXPECT_EQ(answers, 0);
}
