#pragma once
// Loads scenes for the game; each new scene's container is a child of the application's.
#include "platform/di/container.h"
#include "platform/scene/scene_system.h"

#include <functional>
#include <string>

namespace Velmora::Game {

class ISceneManager {
public:
    virtual ~ISceneManager() = default;
    // `extra` may add registrations to the new scene's container before it is built.
    virtual void LoadScene(const std::string& name, Platform::LoadSceneMode mode,
                           std::function<void(Platform::Container&)> extra = {}) = 0;
    virtual void LoadSceneAsync(const std::string& name, Platform::LoadSceneMode mode,
                                std::function<void(Platform::Container&)> extra = {}) = 0;
    virtual void UnloadActiveScene() = 0;
};

}  // namespace Velmora::Game
