#pragma once
// The crash reporter that ships with the game. Its dependency check runs on a worker
// thread, as the real one may, and answers `dependencyStatus`; the worker touches nothing
// but the main-thread queue. Log lines and non-fatal exceptions go to
// <dataDir>/crash_log.jsonl, stamped with the clock's real time.
#include "platform/app/clock.h"
#include "platform/app/main_thread_queue.h"
#include "platform/sdk/crash_reporter.h"
#include "platform/sdk/json_lines_log.h"

#include <filesystem>
#include <thread>

namespace Velmora::Platform {

class StandInCrashReporter final : public ICrashReporter {
public:
    static constexpr const char* LogFileName = "crash_log.jsonl";

    struct Settings {
        CrashReporterDependencyStatus dependencyStatus = CrashReporterDependencyStatus::Available;
    };

    StandInCrashReporter(Settings settings, MainThreadQueue& mainThread, const Clock& clock,
                         const std::filesystem::path& dataDir);
    ~StandInCrashReporter() override;  // waits for a running check
    StandInCrashReporter(const StandInCrashReporter&) = delete;
    StandInCrashReporter& operator=(const StandInCrashReporter&) = delete;

    void CheckDependenciesAsync(std::function<void(CrashReporterDependencyStatus)> onComplete) override;
    void CreateDefaultApp() override;
    bool HasDefaultApp() const override { return _hasDefaultApp; }
    void Log(std::string_view message) override;
    void RecordException(const std::exception& exception) override;

    // Blocks until the worker of the last check has posted its answer (tests, shutdown).
    void WaitForDependencyCheck();

    const std::filesystem::path& LogFile() const { return _log.File(); }

private:
    void RequireDefaultApp(std::string_view call) const;

    Settings _settings;
    MainThreadQueue& _mainThread;
    const Clock& _clock;
    JsonLinesLog _log;
    std::thread _worker;
    bool _hasDefaultApp = false;
};

}  // namespace Velmora::Platform
