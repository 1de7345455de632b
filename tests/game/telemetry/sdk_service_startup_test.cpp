// How the four SDK services start when the application container starts, and when each
// becomes ready and announces itself.
#include "game/telemetry/adjust_service.h"
#include "game/telemetry/facebook_service.h"
#include "game/telemetry/firebase_service.h"
#include "game/telemetry/quillon_scene_passed_signal.h"
#include "game/telemetry/quillon_service.h"
#include "game/telemetry/telemetry_test_support.h"
#include "platform/sdk/attribution_sdk_object.h"

#include <gtest/gtest.h>

using namespace Velmora;
using namespace Velmora::TelemetryTests;
using InitOutcome = Platform::StandInSocialSdk::InitOutcome;

namespace {

// Counts one loaded signal and remembers whether its service was ready when it came.
template <typename TSignal>
struct SignalProbe {
    int fired = 0;
    // Holds the answer taken at the latest signal only, so it says something about a single
    // announcement when fired is 1.
    bool readyWhenFired = false;
    // The publisher's SDK launched, the services installed, the probe listening, and the
    // application container started.
    void StartWorld(TelemetryWorld& world) {
        // Install sets up the signal bus, so the probe can bind only after it. It must also bind
        // before Start, because some services announce themselves during Start and a later
        // listener would count 0. The handler keeps a pointer to this probe, so the probe has to
        // be alive whenever the signal can fire.
        world.publisher.Launch();
        world.Install();
        world.container.BindSignal<TSignal>().To([this](const TSignal& s) {
            ++fired;
            // Readiness is read inside the handler, not afterwards, which catches a service that
            // fires first and sets its flag later.
            readyWhenFired = s.Service->IsReady();
        });
        world.container.Start();
    }
};

}  // namespace

// No time is advanced here, so readiness and the signal have to come out of container.Start()
// itself, without waiting for an Init callback on a later frame.
TEST(SocialService, AlreadyInitialisedSdkMakesItReadyAndSignalledDuringContainerStart) {
    WorldOptions options;
    options.social.outcome = InitOutcome::AlreadyInitialized;
    TelemetryWorld world(options);
    SignalProbe<Game::FacebookServiceLoadedSignal> probe;
    probe.StartWorld(world);
    EXPECT_TRUE(world.container.Resolve<Game::FacebookService>().IsReady());
    EXPECT_EQ(probe.fired, 1);
    EXPECT_TRUE(probe.readyWhenFired);
}

TEST(SocialService, AnswersAfterTheSdkHasTriedToInitialise) {
    const struct {
        InitOutcome outcome;
        bool ready;
    } cases[] = {{InitOutcome::SucceedsAfterDelay, true}, {InitOutcome::Fails, false}};
    for (const auto& c : cases) {
        WorldOptions options;
        // Both outcomes answer 0.5 s after the attempt begins, which the two advances below
        // straddle: 0.45 s is too early, 0.45 + 0.1 = 0.55 s is past it.
        options.social = {c.outcome, 0.5};
        TelemetryWorld world(options);
        SignalProbe<Game::FacebookServiceLoadedSignal> probe;
        probe.StartWorld(world);
        auto& service = world.container.Resolve<Game::FacebookService>();
        world.app.Advance(0.45);
        EXPECT_EQ(probe.fired, 0) << static_cast<int>(c.outcome);
        EXPECT_FALSE(service.IsReady());
        world.app.Advance(0.1);
        // The signal comes even on failure; the service then stays not ready.
        EXPECT_EQ(probe.fired, 1) << static_cast<int>(c.outcome);
        // The table's ready flag is checked twice: here as the lasting state, and below as the
        // state a listener saw at the moment of the signal.
        EXPECT_EQ(service.IsReady(), c.ready) << static_cast<int>(c.outcome);
        EXPECT_EQ(probe.readyWhenFired, c.ready) << static_cast<int>(c.outcome);
    }
}

// Like the already initialised social case, this runs no frame after Start, so a service that
// waited for a later update would fail it.
TEST(AttributionService, IsReadyAndSignalledAsSoonAsTheContainerHasStarted) {
    TelemetryWorld world;
    SignalProbe<Game::AdjustServiceLoadedSignal> probe;
    probe.StartWorld(world);
    EXPECT_TRUE(world.container.Resolve<Game::AdjustService>().IsReady());
    EXPECT_EQ(probe.fired, 1);
    EXPECT_TRUE(probe.readyWhenFired);
}

TEST(AttributionService, PlacesTheSdkObjectWhichStartsTheSdkAndOutlivesSceneLoads) {
    TelemetryWorld world;
    // An empty scene is enough: the test needs only something to load so that the scene active at
    // boot is left.
    world.app.Scenes().RegisterScene("Game", [](Platform::Scene&) {});
    world.Boot();
    EXPECT_TRUE(world.attribution.IsStarted());
    const auto records = Records(world.attribution.LogFile());
    // Stops the test here if the log is empty, since the lines below index the first record. A
    // second record would mean the SDK was started twice.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["event"], "sdk_started");
    EXPECT_EQ(records[0]["appToken"], "velmora2kx7q");  // the value set on assets/Adjust.json
    world.app.Scenes().LoadSceneNow("Game");
    auto* sdkObject = world.app.Scenes().FindObjectOfType<Platform::AttributionSdkObject>();
    ASSERT_NE(sdkObject, nullptr);
    // Compares addresses, so the object must sit in the very keep-alive scene of this application,
    // which is why the load above did not take it away.
    EXPECT_EQ(&sdkObject->GetGameObject().GetScene(), &world.app.Scenes().KeepAliveScene());
}

TEST(PublisherService, BecomesReadyOnlyWhenTheSdkPassesItsStartScene) {
    WorldOptions options;
    // The scene passes at 1.5 s. The first advance ends at 1.4 s, the second at 1.4 + 0.2 = 1.6 s.
    options.publisher.startSceneSeconds = 1.5;
    TelemetryWorld world(options);
    SignalProbe<Game::QuillonServiceLoadedSignal> probe;
    probe.StartWorld(world);
    auto& service = world.container.Resolve<Game::QuillonService>();
    EXPECT_FALSE(service.IsReady());
    world.app.Advance(1.4);
    EXPECT_FALSE(service.IsReady());
    EXPECT_EQ(probe.fired, 0);
    world.app.Advance(0.2);
    EXPECT_TRUE(service.IsReady());
    EXPECT_EQ(probe.fired, 1);
    EXPECT_TRUE(probe.readyWhenFired);
}

TEST(PublisherService, AnnouncesItselfOnceEvenWhenTheScenePassesAgain) {
    TelemetryWorld world;
    SignalProbe<Game::QuillonServiceLoadedSignal> probe;
    probe.StartWorld(world);
    auto& bus = world.container.Resolve<Platform::SignalBus>();
    bus.Fire(Game::QuillonScenePassedSignal{});
    bus.Fire(Game::QuillonScenePassedSignal{});
    EXPECT_EQ(probe.fired, 1);
}

TEST(PublisherService, StaysNotReadyWhenTheSdkNeverPassesItsScene) {
    WorldOptions options;
    options.publisher.passesStartScene = false;
    TelemetryWorld world(options);
    world.Boot();
    world.app.Advance(30);
    EXPECT_FALSE(world.container.Resolve<Game::QuillonService>().IsReady());
}

TEST(CrashReportingService, BecomesReadyOnlyOnTheMainThreadWhenTheQueueDrains) {
    TelemetryWorld world;
    SignalProbe<Game::FirebaseServiceLoadedSignal> probe;
    probe.StartWorld(world);
    auto& service = world.container.Resolve<Game::FirebaseService>();
    // Without this wait the queue count below would depend on how fast the worker thread runs.
    world.crash.WaitForDependencyCheck();  // the worker has answered
    EXPECT_FALSE(service.IsReady());
    EXPECT_EQ(probe.fired, 0);
    // The answer is parked as one queue entry. Neither the service nor the default app may change
    // until the main thread takes it.
    EXPECT_EQ(world.app.GetMainThreadQueue().Pending(), 1u);
    EXPECT_FALSE(world.crash.HasDefaultApp());
    world.app.GetMainThreadQueue().Drain();
    EXPECT_TRUE(service.IsReady());
    EXPECT_TRUE(world.crash.HasDefaultApp());
    EXPECT_EQ(probe.fired, 1);
    EXPECT_TRUE(probe.readyWhenFired);
}

TEST(CrashReportingService, NeverBecomesReadyWhenDependenciesAreUnavailable) {
    WorldOptions options;
    options.crash.dependencyStatus = Platform::CrashReporterDependencyStatus::Unavailable;
    TelemetryWorld world(options);
    SignalProbe<Game::FirebaseServiceLoadedSignal> probe;
    probe.StartWorld(world);
    world.crash.WaitForDependencyCheck();
    // One whole frame is run so that the unavailable answer is really handled. Without it the
    // checks below would pass merely because nothing had been delivered yet.
    world.app.Step();  // the frame's end drains the queue
    EXPECT_FALSE(world.container.Resolve<Game::FirebaseService>().IsReady());
    EXPECT_FALSE(world.crash.HasDefaultApp());
    EXPECT_EQ(probe.fired, 0);
}

TEST(CrashReportingService, AnAnswerQueuedForAServiceTornDownEarlyIsDropped) {
    // Held by pointer and torn down in stages: the container goes first by hand, while the
    // application and its queue live on to deliver the late answer.
    auto world = std::make_unique<TelemetryWorld>();
    world->Boot();
    world->crash.WaitForDependencyCheck();
    world->container.Dispose();
    // The container is gone with its service; the answer still in the queue must not touch it.
    Platform::MainThreadQueue& queue = world->app.GetMainThreadQueue();
    // The entry is still taken off and counted, so the 1 proves that an answer was waiting. What
    // is dropped is its effect: no default app is created.
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_FALSE(world->crash.HasDefaultApp());
}
