/*
 * Creates the Firebase log provider by hand, gives it to the container and routes the
 * service-loaded signal to that same object.
 */
#include "game/telemetry/log_manager_installer.h"

#include "game/telemetry/firebase_log_manager.h"
#include "game/telemetry/firebase_service_loaded_signal.h"
#include "game/telemetry/installer_owned_instance.h"

namespace Velmora::Game {

void LogManagerInstaller::InstallBindings(Platform::Container& container) {
    auto& manager = BindInstallerOwnedInstance<FirebaseLogManager, ILogManager, Core::IServiceableManager>(
        container, std::make_unique<FirebaseLogManager>(container.Resolve<Platform::ICrashReporter>()));
    container.Resolve<Platform::SignalBus>().DeclareSignal<FirebaseServiceLoadedSignal>().OptionalSubscriber();
    // The lambda holds a plain reference: the container owns the manager by now, so the reference
    // is good only while the container keeps it.
    container.BindSignal<FirebaseServiceLoadedSignal>().To(
        [&manager](const FirebaseServiceLoadedSignal& signal) { manager.OnServiceLoaded(signal); });
}

}  // namespace Velmora::Game
