#pragma once
// What the telemetry and SDK tests share: a fresh data folder, recording SDK fakes that
// write into one shared call list (so the order across providers shows), and a world
// that wires the stand-in SDKs, the engine pieces and the telemetry installers the way
// the application does.
#include "tests/temp_folder.h"
#include "game/telemetry/adjust_service_installer.h"
#include "game/telemetry/analytics_manager_installer.h"
#include "game/telemetry/facebook_service_installer.h"
#include "game/telemetry/firebase_service_installer.h"
#include "game/telemetry/ihyper_casual_analytics_manager.h"
#include "game/telemetry/ilog_manager.h"
#include "game/telemetry/log_manager_installer.h"
#include "game/telemetry/quillon_service_installer.h"
#include "platform/app/application.h"
#include "platform/app/real_time_scheduler.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/template_instantiator.h"
#include "platform/di/container.h"
#include "platform/di/prefab_instantiator.h"
#include "platform/sdk/attribution_sdk.h"
#include "platform/sdk/crash_reporter.h"
#include "platform/sdk/json_lines_log.h"
#include "platform/sdk/publisher_sdk.h"
#include "platform/sdk/social_sdk.h"
#include "platform/sdk/stand_in_attribution_sdk.h"
#include "platform/sdk/stand_in_crash_reporter.h"
#include "platform/sdk/stand_in_publisher_sdk.h"
#include "platform/sdk/stand_in_social_sdk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace Velmora::TelemetryTests {

using ::Velmora::Testing::TempFolder;

// Reads the whole file again on each call, so a test gets the records as they stand at that moment
// and has to call again after further events.
inline std::vector<nlohmann::json> Records(const std::filesystem::path& file) {
    return Platform::JsonLinesLog::ReadAll(file);
}

// Every call the fakes receive, as "<sdk> <call> <args>", in arrival order.
using CallList = std::vector<std::string>;

// Keeps a reference to the list, not a copy, so the list must outlive the recorder. Several
// recorders given the same list interleave their lines in call order.
class RecordingSocialSdk final : public Platform::ISocialSdk {
public:
    explicit RecordingSocialSdk(CallList& calls) : _calls(calls) {}
    bool IsInitialized() const override { return true; }
    // Calls back before returning, so there is no waiting state to test here. The callback must
    // not be empty, as calling an empty std::function throws.
    void Init(std::function<void()> done) override { done(); }
    // Records that a value was given, not which one: an event "x" with 2.5 gives "social x value",
    // without a value "social x".
    void LogAppEvent(std::string_view name, std::optional<double> value) override {
        _calls.push_back("social " + std::string(name) + (value ? " value" : ""));
    }

private:
    CallList& _calls;
};

class RecordingPublisherSdk final : public Platform::IPublisherSdk {
public:
    explicit RecordingPublisherSdk(CallList& calls) : _calls(calls) {}
    // The handler is dropped and never called. Code that asks HasPassedStartScene gets true at
    // once, but code that waits for the callback would wait for good.
    void SetScenePassedHandler(std::function<void()>) override {}
    bool HasPassedStartScene() const override { return true; }
    void ReportLevelStarted(int32_t level) override { _calls.push_back("publisher started " + std::to_string(level)); }
    void ReportLevelCompleted(int32_t level) override {
        _calls.push_back("publisher completed " + std::to_string(level));
    }
    void ReportLevelFailed(int32_t level) override { _calls.push_back("publisher failed " + std::to_string(level)); }
    void ReportCustomEvent(std::string_view name, int32_t level,
                           const Platform::PublisherSdkEventParameters* parameters) override {
        // The line is the name and level, then string parameters in quotes, then integers without.
        // With name "x", level 3, string a = b and integer n = 2 it reads: publisher custom x 3
        // a="b" n=2. Null parameters leave just "publisher custom x 3".
        std::string call = "publisher custom " + std::string(name) + " " + std::to_string(level);
        if (parameters) {
            for (const auto& [k, v] : parameters->StringValues) call += " " + k + "=\"" + v + "\"";
            for (const auto& [k, v] : parameters->IntValues) call += " " + k + "=" + std::to_string(v);
        }
        _calls.push_back(call);
    }

private:
    CallList& _calls;
};

class RecordingAttributionSdk final : public Platform::IAttributionSdk {
public:
    explicit RecordingAttributionSdk(CallList& calls) : _calls(calls) {}
    void Start(const Platform::AttributionSdkConfig&) override {}
    bool IsStarted() const override { return true; }
    // Only the token goes into the list, so other fields of the event cannot be checked through
    // this recorder.
    void TrackEvent(const Platform::AttributionSdkEvent& event) override {
        _calls.push_back("attribution " + event.EventToken);
    }

private:
    CallList& _calls;
};

// A service whose readiness a test sets by hand.
class HandReadyService final : public Core::BaseService {
public:
    // Opens the base class's own setter to tests, so readiness changes the same way as in a real
    // service.
    void SetReady(bool ready) { SetIsReady(ready); }
};

struct WorldOptions {
    Platform::StandInPublisherSdk::Settings publisher;
    Platform::StandInSocialSdk::Settings social;
    Platform::StandInCrashReporter::Settings crash;
};

// The application's telemetry as the composition root wires it, over the stand-ins.
class TelemetryWorld {
public:
    explicit TelemetryWorld(WorldOptions options = {})
        : publisher(options.publisher, app.Scenes(), scheduler, app.GetClock(), data.Path()),
          social(options.social, scheduler, app.GetClock(), data.Path()),
          attribution(app.GetClock(), data.Path()),
          crash(options.crash, app.GetMainThreadQueue(), app.GetClock(), data.Path()) {}

    // The telemetry steps of the application's installer list, in its order.
    void Install() {
        // The bus and the instances are bound before the installers run, so the engine pieces and
        // SDKs are in place whichever installer looks for them first.
        container.InstallSignalBus();
        container.Bind<Platform::SceneSystem>().FromInstance(&app.Scenes());
        container.Bind<Platform::MainThreadQueue>().FromInstance(&app.GetMainThreadQueue());
        container.Bind<Platform::AssetDatabase>().FromInstance(&assets);
        container.Bind<Platform::ComponentRegistry>().FromInstance(&registry);
        container.Bind<Platform::PrefabInstantiator>().FromInstance(&prefabs);
        container.Bind<Platform::IPublisherSdk>().FromInstance(&publisher);
        container.Bind<Platform::ISocialSdk>().FromInstance(&social);
        container.Bind<Platform::IAttributionSdk>().FromInstance(&attribution);
        container.Bind<Platform::ICrashReporter>().FromInstance(&crash);
        Game::FacebookServiceInstaller::InstallBindings(container);
        Game::QuillonServiceInstaller::InstallBindings(container);
        Game::AdjustServiceInstaller::InstallBindings(container);
        Game::FirebaseServiceInstaller::InstallBindings(container);
        Game::LogManagerInstaller::InstallBindings(container);
        Game::AnalyticsManagerInstaller::InstallBindings(container);
    }

    // Meant to be called once per world. A test that has to hear signals fired during Start makes
    // these three calls itself and binds its listener before the last one.
    void Boot() {
        publisher.Launch();
        Install();
        container.Start();
    }

    // Returns every manager bound under the interface, since several providers can be present side
    // by side.
    std::vector<Game::IHyperCasualAnalyticsManager*> Analytics() const {
        return container.ResolveAll<Game::IHyperCasualAnalyticsManager>();
    }
    std::vector<Game::ILogManager*> Logs() const { return container.ResolveAll<Game::ILogManager>(); }

    TempFolder data;
    Platform::Application app;
    Platform::RealTimeScheduler scheduler{app};
    Platform::AssetDatabase assets{VELMORA_ASSET_ROOT};
    Platform::ComponentRegistry registry;
    // Needs both the database and the registry, so it has to stay below them.
    Platform::TemplateInstantiator templates{assets, registry};
    Platform::StandInPublisherSdk publisher;
    Platform::StandInSocialSdk social;
    Platform::StandInAttributionSdk attribution;
    Platform::StandInCrashReporter crash;
    // Declared last: it goes first, before the SDKs and the engine it refers to.
    Platform::Container container;
    // Refers to the container and the templates, so it cannot be moved above either.
    Platform::PrefabInstantiator prefabs{container, templates};
};

}  // namespace Velmora::TelemetryTests
