/*
 * Binds the remote configuration as a single instance and routes the publisher's loaded signal to
 * it.
 */
#include "game/config/remote_config_manager_installer.h"

#include "game/config/remote_config_manager.h"
#include "game/telemetry/quillon_service_loaded_signal.h"
#include "platform/di/container.h"

namespace Velmora::Game {

void RemoteConfigManagerInstaller::InstallBindings(Platform::Container& container) {
    container
        .BindInterfacesAndSelfTo<RemoteConfigManager, Core::IServiceableManager, IRemoteConfigManager,
                                 IGameRemoteConfigManager, IABManager>()
        .AsSingle()
        .NonLazy();
    // The route lives in this container, so the captured container outlives it.
    Platform::Container* owner = &container;
    // The manager is looked up when the signal arrives, not while bindings are being installed, so
    // this line needs no finished instance. It reaches the same object the interfaces resolve to.
    container.BindSignal<QuillonServiceLoadedSignal>().To(
        [owner](const QuillonServiceLoadedSignal& signal) { owner->Resolve<RemoteConfigManager>().OnServiceLoaded(signal); });
}

}  // namespace Velmora::Game
