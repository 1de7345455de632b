#pragma once
// Log lines and non-fatal exceptions to the crash-reporting SDK, once its service is ready.
#include "game/telemetry/ilog_manager.h"
#include "platform/sdk/crash_reporter.h"

namespace Velmora::Game {

class FirebaseLogManager final : public ILogManager, public Core::ServiceableManager {
public:
    explicit FirebaseLogManager(Platform::ICrashReporter& sdk) : _sdk(sdk) {}

    void Log(std::string_view message) override { _sdk.Log(message); }
    void Log(const std::exception& exception) override { _sdk.RecordException(exception); }

private:
    Platform::ICrashReporter& _sdk;
};

}  // namespace Velmora::Game
