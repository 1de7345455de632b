/*
 * Binds a single PreferencesManager to its own type and both interfaces, so a change made through
 * one is seen through the others.
 */
#include "game/profile/preferences_manager_installer.h"

#include "game/profile/preferences_manager.h"
#include "platform/di/container.h"

namespace Velmora::Game {

void PreferencesManagerInstaller::InstallBindings(Platform::Container& container) {
    container
        .BindInterfacesAndSelfTo<PreferencesManager, IPreferencesManager, IHyperCasualPreferencesManager>()
        .AsSingle()
        .NonLazy();
}

}  // namespace Velmora::Game
