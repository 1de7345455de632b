#pragma once
// Loads scenes by name for the game. The new scene's container is a child of the
// application container; `extra` may add registrations to it before it is built.
#include <functional>
#include <string>

#include "platform/scene/scene_system.h"

namespace Velmora::Platform {
class Container;
}

namespace Velmora::Game {

class ISceneManager {
public:
    virtual ~ISceneManager() = default;
    virtual void LoadScene(const std::string& name, Platform::LoadSceneMode mode,
                           std::function<void(Platform::Container&)> extra = {}) = 0;
};

}  // namespace Velmora::Game
