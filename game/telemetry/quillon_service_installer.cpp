/*
 * Installs the publisher service and connects the SDK's scene-passed callback, through the signal
 * bus, to the service's readiness.
 */
#include "game/telemetry/quillon_service_installer.h"

#include "game/telemetry/quillon_scene_passed_signal.h"
#include "platform/sdk/publisher_sdk.h"

namespace Velmora::Game {

void QuillonServiceInstaller::InstallBindings(Platform::Container& container) {
    // This static method hides the base one, so the common installation runs only because it is
    // called here.
    BaseServiceInstaller::InstallBindings(container);
    Platform::SignalBus& bus = container.Resolve<Platform::SignalBus>();
    bus.DeclareSignal<QuillonScenePassedSignal>().OptionalSubscriber();
    container.BindSignal<QuillonScenePassedSignal>().ToMethod<QuillonService>(&QuillonService::OnQuillonScenePassed);
    Platform::SignalBus* appBus = &bus;  // the application's bus lives as long as the SDK
    // Set last, so that the signal is already declared and routed when the handler fires it.
    container.Resolve<Platform::IPublisherSdk>().SetScenePassedHandler(
        [appBus] { appBus->Fire(QuillonScenePassedSignal{}); });
}

}  // namespace Velmora::Game
