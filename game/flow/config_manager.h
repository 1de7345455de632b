#pragma once
// Applies the engine settings the game is tuned for: 60 frames per second, one finger
// only, and room for 1024 tweens and 512 sequences.
#include "game/shared/iconfig_manager.h"
#include "platform/di/container.h"

namespace Velmora::Game {

class ConfigManager final : public IConfigManager {
public:
    static constexpr int TargetFrameRate = 60;
    static constexpr int TweenCapacity = 1024;
    static constexpr int SequenceCapacity = 512;

    explicit ConfigManager(Platform::Container& container);
};

class ConfigManagerInstaller {
public:
    static void InstallBindings(Platform::Container& container) {
        container.BindInterfacesAndSelfTo<ConfigManager, IConfigManager>().AsSingle().NonLazy();
    }
};

}  // namespace Velmora::Game
