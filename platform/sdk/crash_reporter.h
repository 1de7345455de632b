#pragma once
// The crash-reporting SDK as the game sees it: an asynchronous dependency check, its
// default application instance, log lines and non-fatal exception records.
#include "platform/sdk/crash_reporter_dependency_status.h"

#include <exception>
#include <functional>
#include <string_view>

namespace Velmora::Platform {

class ICrashReporter {
public:
    virtual ~ICrashReporter() = default;

    // The check itself runs off the main thread; `onComplete` is never called there: it
    // runs on the main thread, from the main-thread queue, on a later drain.
    virtual void CheckDependenciesAsync(std::function<void(CrashReporterDependencyStatus)> onComplete) = 0;
    // Creates the SDK's default application instance (after an "available" answer).
    virtual void CreateDefaultApp() = 0;
    virtual bool HasDefaultApp() const = 0;

    // Before the default application instance exists these are a misuse and throw.
    virtual void Log(std::string_view message) = 0;
    virtual void RecordException(const std::exception& exception) = 0;
};

}  // namespace Velmora::Platform
