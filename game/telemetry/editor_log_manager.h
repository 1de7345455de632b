#pragma once
// Editor and tool runs: accepts everything and writes nothing. Always ready; no service.
#include "game/telemetry/ilog_manager.h"

namespace Velmora::Game {

class EditorLogManager final : public ILogManager {
public:
    Core::BaseService* Service() const override { return nullptr; }
    bool IsServiceReady() const override { return true; }
    void OnServiceLoaded(const Core::BaseServiceLoadedSignal&) override {}

    void Log(std::string_view) override {}
    void Log(const std::exception&) override {}
};

}  // namespace Velmora::Game
