// Log lines and exceptions reach every ready log provider, and only those.
#include "game/telemetry/debug_log_manager.h"
#include "game/telemetry/editor_log_manager.h"
#include "game/telemetry/firebase_log_manager.h"
#include "game/telemetry/firebase_service.h"
#include "game/telemetry/ilog_manager_extension.h"
#include "game/telemetry/telemetry_test_support.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace Velmora;
using namespace Velmora::TelemetryTests;

namespace {

// Returns the messages of the matching records in log order. A record without a message gives an
// empty string instead of throwing, so it still counts.
std::vector<std::string> CrashLogEvents(const TelemetryWorld& world, const char* event) {
    std::vector<std::string> out;
    for (const auto& r : Records(world.crash.LogFile()))
        if (r["event"] == event) out.push_back(r.value("message", ""));
    return out;
}

}  // namespace

TEST(LogManagerInstaller, BindsOneCrashReportingProviderUnderBothInterfaces) {
    TelemetryWorld world;
    world.Boot();
    const auto logs = world.Logs();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(dynamic_cast<Game::FirebaseLogManager*>(logs[0]), nullptr);
    // The cast turns a manager of another kind into null, which never equals logs[0], so the flag
    // is set only if the very same object is bound under both interfaces.
    bool listedAsServiceable = false;
    for (auto* m : world.container.ResolveAll<Core::IServiceableManager>())
        listedAsServiceable |= dynamic_cast<Game::ILogManager*>(m) == logs[0];
    EXPECT_TRUE(listedAsServiceable);
}

TEST(LogFanOut, AMessageLoggedBeforeTheCrashServiceIsReadyReachesNoProvider) {
    TelemetryWorld world;
    world.Boot();
    // The dependency check has ended after this call, but its result waits in the main thread
    // queue. The service becomes ready only when the queue is drained, so the two log calls in
    // between are sure to come too early.
    world.crash.WaitForDependencyCheck();
    const auto logs = world.Logs();
    Game::ILogManagerExtension::Log(logs, "ShouldShowRewardedVideo: Success");
    Game::ILogManagerExtension::Log(logs, std::runtime_error("early"));
    world.app.GetMainThreadQueue().Drain();  // now the service is ready
    Game::ILogManagerExtension::Log(logs, "ShouldShowRewardedVideo: Failed");
    EXPECT_EQ(CrashLogEvents(world, "log"), std::vector<std::string>{"ShouldShowRewardedVideo: Failed"});
    EXPECT_TRUE(CrashLogEvents(world, "non_fatal_exception").empty());
}

TEST(LogFanOut, ExceptionsReachTheCrashReporterAsNonFatalRecords) {
    TelemetryWorld world;
    // Advancing before Boot sets the clock to 2.5, so a record stamped with the time since Boot
    // would fail the check.
    world.app.Advance(2.5);
    world.Boot();
    world.crash.WaitForDependencyCheck();
    world.app.GetMainThreadQueue().Drain();
    Game::ILogManagerExtension::Log(world.Logs(), std::out_of_range("index 7 of 3"));
    const auto records = Records(world.crash.LogFile());
    ASSERT_FALSE(records.empty());
    const auto& last = records.back();
    EXPECT_EQ(last["event"], "non_fatal_exception");
    EXPECT_EQ(last["type"], "out_of_range");
    EXPECT_EQ(last["message"], "index 7 of 3");
    EXPECT_NEAR(last["time"].get<double>(), 2.5, 1e-9);  // the clock's real time, not the wall clock
}

TEST(LogFanOut, SkipsProvidersThatAreNotReadyAndKeepsArrayOrder) {
    std::ostringstream first, second;
    Game::DebugLogManager debugA(first), debugB(second);
    // A crash-reporting provider with a service that is not ready sits between them.
    Platform::Application app;
    TempFolder data;
    Platform::StandInCrashReporter crash({}, app.GetMainThreadQueue(), app.GetClock(), data.Path());
    Game::FirebaseLogManager notReady(crash);
    // The service is attached but not made ready, so the provider is skipped because of its
    // service's state and not because it has none. The crash log stays empty, while both debug
    // providers write "one" and a line break.
    HandReadyService service;
    Core::BaseServiceLoadedSignal signal(&service);
    notReady.OnServiceLoaded(signal);
    std::vector<Game::ILogManager*> managers{&debugA, &notReady, &debugB};
    Game::ILogManagerExtension::Log(managers, "one");
    EXPECT_EQ(first.str(), "one\n");
    EXPECT_EQ(second.str(), "one\n");
    EXPECT_TRUE(Records(crash.LogFile()).empty());
}

TEST(LogProviders, ReadinessFollowsTheirService) {
    Platform::Application app;
    TempFolder data;
    Platform::StandInCrashReporter crash({}, app.GetMainThreadQueue(), app.GetClock(), data.Path());
    Game::FirebaseLogManager firebase(crash);
    Game::DebugLogManager debug;
    Game::EditorLogManager editor;
    EXPECT_FALSE(firebase.IsServiceReady());  // no service yet
    EXPECT_TRUE(debug.IsServiceReady());
    EXPECT_TRUE(editor.IsServiceReady());
    HandReadyService service;
    firebase.OnServiceLoaded(Core::BaseServiceLoadedSignal(&service));
    // The debug provider ignores the service it is given: Service() stays null and it is ready
    // without one. The Firebase provider keeps its service and follows its state, so it turns
    // ready later with no second signal.
    debug.OnServiceLoaded(Core::BaseServiceLoadedSignal(&service));
    EXPECT_EQ(firebase.Service(), &service);
    EXPECT_EQ(debug.Service(), nullptr);
    EXPECT_FALSE(firebase.IsServiceReady());
    service.SetReady(true);
    EXPECT_TRUE(firebase.IsServiceReady());
}

TEST(LogProviders, TheDebugProviderWritesTheExceptionsTypeAndText) {
    std::ostringstream console;
    Game::DebugLogManager debug(console);
    // The type is written without its std:: prefix, followed by a colon and the text.
    debug.Log(std::invalid_argument("bad level name"));
    EXPECT_EQ(console.str(), "invalid_argument: bad level name\n");
}
