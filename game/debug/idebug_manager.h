#pragma once
#include "game/debug/debug_options.h"

namespace Velmora::Game {

// The developer tools' view of the debug options.
class IDebugManager {
public:
    virtual ~IDebugManager() = default;
    virtual DebugOptions& Options() const = 0;
    virtual void UpdateValues() = 0;
};

}  // namespace Velmora::Game
