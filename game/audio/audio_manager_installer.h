#pragma once
// Installs the sound service: AudioManager as itself and IAudioManager, one shared
// instance, eager. Expects bound already: Platform::IAudioDevice, Platform::AssetDatabase,
// Platform::Clock, IPreferencesManager; the ad manager and the UI hit tester when bound.
#include "game/ads/iad_manager.h"
#include "game/audio/audio_manager.h"
#include "game/profile/ipreferences_manager.h"
#include "platform/app/clock.h"
#include "platform/assets/asset_database.h"
#include "platform/di/container.h"
#include "platform/ui/ui_hit_tester.h"

#include <memory>

namespace Velmora::Game {

class AudioManagerInstaller {
public:
    static void InstallBindings(Platform::Container& container) {
        container.BindInterfacesAndSelfTo<AudioManager, IAudioManager>()
            .FromFactory([](Platform::Container& c) {
                return std::make_unique<AudioManager>(
                    c.Resolve<Platform::IAudioDevice>(), c.Resolve<Platform::AssetDatabase>(),
                    c.Resolve<IPreferencesManager>(), c.Resolve<Platform::Clock>(), c.TryResolve<IAdManager>(),
                    c.TryResolve<Platform::UiHitTester>());
            })
            .AsSingle()
            .NonLazy();
    }
};

}  // namespace Velmora::Game
