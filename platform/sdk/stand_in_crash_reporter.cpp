#include "platform/sdk/stand_in_crash_reporter.h"

#include "platform/di/type_name.h"

#include <memory>
#include <stdexcept>
#include <system_error>
#include <string>
#include <typeinfo>

namespace Velmora::Platform {

StandInCrashReporter::StandInCrashReporter(Settings settings, MainThreadQueue& mainThread, const Clock& clock,
                                           const std::filesystem::path& dataDir)
    : _settings(settings), _mainThread(mainThread), _clock(clock), _log(dataDir / LogFileName) {}

// Destroying a std::thread that is still joinable terminates the program.
StandInCrashReporter::~StandInCrashReporter() { WaitForDependencyCheck(); }

void StandInCrashReporter::WaitForDependencyCheck() {
    // Waits for the worker to post its answer, not for the callback, which runs when the queue is
    // processed.
    if (_worker.joinable()) _worker.join();
}

void StandInCrashReporter::CheckDependenciesAsync(std::function<void(CrashReporterDependencyStatus)> onComplete) {
    WaitForDependencyCheck();  // one check at a time
    // The worker gets copies of what it needs and the queue, which is safe from any thread.
    MainThreadQueue* queue = &_mainThread;
    const CrashReporterDependencyStatus status = _settings.dependencyStatus;
    // Only the main thread reads the clock, so the check's start is logged here.
    _log.Append({{"time", _clock.UnscaledTimeAsDouble()}, {"event", "dependency_check_started"}});
    auto answer = std::make_shared<std::function<void()>>([status, done = std::move(onComplete)] {
        if (done) done(status);
    });
    try {
        _worker = std::thread([queue, answer] { queue->Post([answer] { (*answer)(); }); });
    } catch (const std::system_error&) {
        // No threads here (a browser page without them): the answer still comes through
        // the queue, on a later frame, as it would from the worker.
        queue->Post([answer] { (*answer)(); });
    }
}

void StandInCrashReporter::CreateDefaultApp() {
    if (_hasDefaultApp) return;
    _hasDefaultApp = true;
    _log.Append({{"time", _clock.UnscaledTimeAsDouble()}, {"event", "default_app_created"}});
}

void StandInCrashReporter::RequireDefaultApp(std::string_view call) const {
    if (!_hasDefaultApp)
        throw std::logic_error("Crash reporter stand-in: " + std::string(call) +
                               " before the default application instance exists");
}

void StandInCrashReporter::Log(std::string_view message) {
    RequireDefaultApp("log line");
    _log.Append({{"time", _clock.UnscaledTimeAsDouble()}, {"event", "log"}, {"message", message}});
}

void StandInCrashReporter::RecordException(const std::exception& exception) {
    RequireDefaultApp("non-fatal exception");
    // Because std::exception is polymorphic, typeid on the reference yields the thrown object's
    // actual type, so a std::runtime_error passed in is not logged as a plain std::exception.
    _log.Append({{"time", _clock.UnscaledTimeAsDouble()},
                 {"event", "non_fatal_exception"},
                 {"type", ShortTypeName(typeid(exception))},
                 {"message", exception.what()}});
}

}  // namespace Velmora::Platform
