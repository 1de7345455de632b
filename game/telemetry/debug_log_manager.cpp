/*
 * Writes messages and exceptions to the console stream, ending each with a line break.
 */
#include "game/telemetry/debug_log_manager.h"

#include "platform/di/type_name.h"

#include <typeinfo>

namespace Velmora::Game {

void DebugLogManager::Log(std::string_view message) { _console << message << '\n'; }

void DebugLogManager::Log(const std::exception& exception) {
    // typeid on this reference gives the object's dynamic type, so a std::runtime_error is not
    // reported as std::exception.
    _console << Platform::ShortTypeName(typeid(exception)) << ": " << exception.what() << '\n';
}

}  // namespace Velmora::Game
