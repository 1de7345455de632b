/*
 * Makes the SDK scene object's component type known to the registry, then runs the common service
 * installation.
 */
#include "game/telemetry/adjust_service_installer.h"

#include "platform/assets/component_registry.h"
#include "platform/sdk/attribution_sdk_object.h"

namespace Velmora::Game {

void AdjustServiceInstaller::InstallBindings(Platform::Container& container) {
    // Registered during installation, so the type is known before AdjustService::Initialize
    // instantiates the template.
    container.Resolve<Platform::ComponentRegistry>().Register<Platform::AttributionSdkObject>(
        Platform::AttributionSdkObject::TypeName);
    BaseServiceInstaller::InstallBindings(container);
}

}  // namespace Velmora::Game
