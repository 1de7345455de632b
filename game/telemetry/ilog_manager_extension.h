#pragma once
// Fan-out over the injected log providers: each ready provider, in array order, gets the
// call; the others are skipped and nothing is kept for later.
#include "game/telemetry/ilog_manager.h"

#include <exception>
#include <span>
#include <string_view>

namespace Velmora::Game {

class ILogManagerExtension {
public:
    static void Log(std::span<ILogManager* const> managers, std::string_view message);
    static void Log(std::span<ILogManager* const> managers, const std::exception& exception);
};

}  // namespace Velmora::Game
