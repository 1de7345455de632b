#pragma once
// The social network SDK that ships with the game. Its start-up can be already done (the
// SDK came up before the game asked), succeed after `initSeconds` of real time, or fail
// after that time. App events go to <dataDir>/app_events.jsonl with the clock's real time.
#include "platform/app/clock.h"
#include "platform/app/real_time_scheduler.h"
#include "platform/sdk/json_lines_log.h"
#include "platform/sdk/social_sdk.h"

#include <filesystem>
#include <vector>

namespace Velmora::Platform {

class StandInSocialSdk final : public ISocialSdk {
public:
    static constexpr const char* LogFileName = "app_events.jsonl";

    enum class InitOutcome { AlreadyInitialized = 0, SucceedsAfterDelay = 1, Fails = 2 };

    struct Settings {
        InitOutcome outcome = InitOutcome::SucceedsAfterDelay;
        double initSeconds = 0.3;
    };

    StandInSocialSdk(Settings settings, RealTimeScheduler& scheduler, const Clock& clock,
                     const std::filesystem::path& dataDir);
    ~StandInSocialSdk() override;
    StandInSocialSdk(const StandInSocialSdk&) = delete;
    StandInSocialSdk& operator=(const StandInSocialSdk&) = delete;

    bool IsInitialized() const override { return _initialized; }
    void Init(std::function<void()> onInitComplete) override;
    void LogAppEvent(std::string_view eventName, std::optional<double> valueToSum) override;

    const std::filesystem::path& LogFile() const { return _log.File(); }

private:
    Settings _settings;
    RealTimeScheduler& _scheduler;
    const Clock& _clock;
    JsonLinesLog _log;
    std::vector<RealTimeScheduler::Handle> _pending;
    bool _initialized = false;
};

}  // namespace Velmora::Platform
