/*
 * Passes one message or one exception to a list of log providers, asking each for its readiness at
 * every call, so a provider that becomes ready later receives only what is logged from then on.
 */
#include "game/telemetry/ilog_manager_extension.h"

namespace Velmora::Game {

void ILogManagerExtension::Log(std::span<ILogManager* const> managers, std::string_view message) {
    for (ILogManager* manager : managers)
        if (manager->IsServiceReady()) manager->Log(message);
}

void ILogManagerExtension::Log(std::span<ILogManager* const> managers, const std::exception& exception) {
    for (ILogManager* manager : managers)
        if (manager->IsServiceReady()) manager->Log(exception);
}

}  // namespace Velmora::Game
