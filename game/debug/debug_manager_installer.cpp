/*
 * Binds the debug manager as a single instance, built eagerly because its constructor is what
 * hooks up the listener.
 */
#include "game/debug/debug_manager_installer.h"

#include "game/debug/debug_manager.h"
#include "platform/di/container.h"

namespace Velmora::Game {

void DebugManagerInstaller::InstallBindings(Platform::Container& container) {
    container.BindInterfacesTo<DebugManager, IDebugManager>().AsSingle().NonLazy();
}

}  // namespace Velmora::Game
