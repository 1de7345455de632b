// The crash reporter stand-in: its dependency check on a worker thread, answered only on
// the main thread through the main-thread queue, and its crash log.
#include "game/telemetry/telemetry_test_support.h"
#include "platform/sdk/stand_in_crash_reporter.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Velmora;
using Platform::CrashReporterDependencyStatus;
using Platform::StandInCrashReporter;
using TelemetryTests::Records;
using TelemetryTests::TempFolder;

TEST(CrashReporterStandIn, TheCheckAnswersOnTheMainThreadOnlyWhenTheQueueDrains) {
    TempFolder data;
    Platform::Application app;
    StandInCrashReporter sdk({}, app.GetMainThreadQueue(), app.GetClock(), data.Path());
    const std::thread::id mainThread = std::this_thread::get_id();
    // Plain (non-atomic) state: the answer may touch it only from the main thread.
    int answers = 0;
    bool onMainThread = false;
    CrashReporterDependencyStatus status = CrashReporterDependencyStatus::Unavailable;
    // Repeating the check gives an answer wrongly delivered from the worker thread many chances to
    // show up.
    for (int round = 0; round < 50; ++round) {
        sdk.CheckDependenciesAsync([&](CrashReporterDependencyStatus s) {
            ++answers;
            onMainThread = std::this_thread::get_id() == mainThread;
            status = s;
        });
        // Waiting for the worker first makes the next two checks meaningful: the check is
        // finished, yet its answer is still sitting in the queue.
        sdk.WaitForDependencyCheck();
        // Only earlier rounds may have answered by now. In round 0 the count is 0 here and 1 after
        // the drain.
        ASSERT_EQ(answers, round) << "answered before the drain";
        ASSERT_EQ(app.GetMainThreadQueue().Pending(), 1u);
        app.GetMainThreadQueue().Drain();
        ASSERT_EQ(answers, round + 1);
        ASSERT_TRUE(onMainThread);
        ASSERT_EQ(status, CrashReporterDependencyStatus::Available);
    }
}

TEST(CrashReporterStandIn, AnswersTheConfiguredStatusThroughTheFrameLoop) {
    for (auto configured : {CrashReporterDependencyStatus::Available, CrashReporterDependencyStatus::Unavailable}) {
        TempFolder data;
        Platform::Application app;
        StandInCrashReporter sdk({configured}, app.GetMainThreadQueue(), app.GetClock(), data.Path());
        // Empty until the callback runs, so "no answer yet" stays distinct from either status. An
        // empty optional also compares unequal to the configured status, so a missing answer fails
        // the last check.
        std::optional<CrashReporterDependencyStatus> answer;
        sdk.CheckDependenciesAsync([&](CrashReporterDependencyStatus s) { answer = s; });
        sdk.WaitForDependencyCheck();
        EXPECT_FALSE(answer.has_value());
        app.Step();  // the end of the frame drains the queue
        EXPECT_EQ(answer, configured);
    }
}

TEST(CrashReporterStandIn, LogsLinesAndNonFatalExceptionsOnlyOnceItsAppExists) {
    TempFolder data;
    Platform::Application app;
    StandInCrashReporter sdk({}, app.GetMainThreadQueue(), app.GetClock(), data.Path());
    EXPECT_THROW(sdk.Log("too early"), std::logic_error);
    EXPECT_THROW(sdk.RecordException(std::runtime_error("too early")), std::logic_error);
    app.Advance(0.25);
    sdk.CreateDefaultApp();
    sdk.CreateDefaultApp();  // touching it again creates nothing new
    sdk.Log("ShouldShowRewardedVideo: Success");
    // The exception is handed over directly, without being thrown. Its type is expected in the log
    // without the std:: prefix.
    sdk.RecordException(std::logic_error("no popup"));
    const auto records = Records(sdk.LogFile());
    // Three records mean that the second CreateDefaultApp wrote nothing and that neither of the
    // two early calls left a line.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["event"], "default_app_created");
    EXPECT_EQ(records[1]["event"], "log");
    EXPECT_EQ(records[1]["message"], "ShouldShowRewardedVideo: Success");
    // The app was created at 0.25 seconds and time has not moved since, so the log line carries
    // that same time.
    EXPECT_NEAR(records[1]["time"].get<double>(), 0.25, 1e-9);
    EXPECT_EQ(records[2]["type"], "logic_error");
    EXPECT_EQ(records[2]["message"], "no popup");
}
