#pragma once
// Installs the vibration service: VibrationManager as IVibrationManager, one shared
// instance, eager. TSwitch is the profile service that owns the vibration switch
// (anything with `bool Vibration() const`, resolved once when the manager is made).
// Expects bound already: Platform::IHaptics and TSwitch.
#include "game/ui/vibration_manager.h"
#include "platform/di/container.h"

#include <memory>

namespace Velmora::Game {

class VibrationManagerInstaller {
public:
    template <typename TSwitch>
    static void InstallBindings(Platform::Container& container) {
        container.BindInterfacesTo<VibrationManager, IVibrationManager>()
            .FromFactory([](Platform::Container& c) -> std::unique_ptr<VibrationManager> {
                const TSwitch* profile = &c.Resolve<TSwitch>();  // application-wide, outlives the manager
                return std::make_unique<VibrationManager>(c.Resolve<Platform::IHaptics>(),
                                                          [profile] { return profile->Vibration(); });
            })
            .AsSingle()
            .NonLazy();
    }
};

}  // namespace Velmora::Game
