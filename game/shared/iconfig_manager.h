#pragma once

namespace Velmora::Game {

// Engine-wide settings, applied once when the application starts; no operations.
class IConfigManager {
public:
    virtual ~IConfigManager() = default;
};

}  // namespace Velmora::Game
