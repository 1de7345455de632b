#pragma once
// The publisher SDK that ships with the game. Launch() puts its core object ("PublisherSdk"
// with a PublisherSdkCore) into the keep-alive scene and starts its start scene, which
// passes after `startSceneSeconds` of real time (or never, to rehearse a stuck boot).
// Analytics reports are appended to <dataDir>/analytics.jsonl, stamped with the clock's
// real time so that simulated runs write the same file every time.
#include "platform/app/clock.h"
#include "platform/app/real_time_scheduler.h"
#include "platform/scene/scene_system.h"
#include "platform/sdk/json_lines_log.h"
#include "platform/sdk/publisher_sdk.h"

#include <filesystem>

namespace Velmora::Platform {

class StandInPublisherSdk final : public IPublisherSdk {
public:
    static constexpr const char* CoreObjectName = "PublisherSdk";
    static constexpr const char* LogFileName = "analytics.jsonl";

    struct Settings {
        double startSceneSeconds = 1.0;
        bool passesStartScene = true;
    };

    StandInPublisherSdk(Settings settings, SceneSystem& scenes, RealTimeScheduler& scheduler, const Clock& clock,
                        const std::filesystem::path& dataDir);
    ~StandInPublisherSdk() override;
    StandInPublisherSdk(const StandInPublisherSdk&) = delete;
    StandInPublisherSdk& operator=(const StandInPublisherSdk&) = delete;

    // Once, at boot. Launching twice is a misuse.
    void Launch();
    bool IsLaunched() const { return _launched; }

    void SetScenePassedHandler(std::function<void()> handler) override { _onScenePassed = std::move(handler); }
    bool HasPassedStartScene() const override { return _scenePassed; }

    void ReportLevelStarted(int32_t level) override;
    void ReportLevelCompleted(int32_t level) override;
    void ReportLevelFailed(int32_t level) override;
    void ReportCustomEvent(std::string_view eventName, int32_t level,
                           const PublisherSdkEventParameters* parameters) override;

    const std::filesystem::path& LogFile() const { return _log.File(); }

private:
    void PassStartScene();
    void ReportLevel(const char* event, int32_t level);
    void RequirePassed(std::string_view call) const;

    Settings _settings;
    SceneSystem& _scenes;
    RealTimeScheduler& _scheduler;
    const Clock& _clock;
    JsonLinesLog _log;
    std::function<void()> _onScenePassed;
    RealTimeScheduler::Handle _pending = 0;
    bool _launched = false;
    bool _scenePassed = false;
};

}  // namespace Velmora::Platform
