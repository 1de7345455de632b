#pragma once
// Development builds: every line to the console (standard error unless told otherwise),
// exceptions with their type and text. Always ready; has no service.
#include "game/telemetry/ilog_manager.h"

#include <iostream>
#include <ostream>

namespace Velmora::Game {

class DebugLogManager final : public ILogManager {
public:
    explicit DebugLogManager(std::ostream& console = std::clog) : _console(console) {}

    Core::BaseService* Service() const override { return nullptr; }
    bool IsServiceReady() const override { return true; }
    void OnServiceLoaded(const Core::BaseServiceLoadedSignal&) override {}

    void Log(std::string_view message) override;
    void Log(const std::exception& exception) override;

private:
    std::ostream& _console;
};

}  // namespace Velmora::Game
