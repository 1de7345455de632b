#pragma once
#include "core/base_service_installer.h"
#include "game/telemetry/adjust_service.h"
#include "game/telemetry/adjust_service_loaded_signal.h"

namespace Velmora::Game {

// The common service installation, plus the component type of the attribution SDK's scene
// object. Needs the signal bus, Platform::ComponentRegistry (resolved here),
// Platform::PrefabInstantiator, Platform::SceneSystem and Platform::IAttributionSdk bound,
// and the asset "Adjust" present.
class AdjustServiceInstaller final
    : public Core::BaseServiceInstaller<AdjustService, AdjustServiceLoadedSignal, Platform::IInitializable> {
public:
    static void InstallBindings(Platform::Container& container);
};

}  // namespace Velmora::Game
