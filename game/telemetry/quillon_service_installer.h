#pragma once
#include "core/base_service_installer.h"
#include "game/telemetry/quillon_service.h"
#include "game/telemetry/quillon_service_loaded_signal.h"

namespace Velmora::Game {

// The common service installation, plus the publisher SDK's scene-passed signal: declared
// on the bus, raised there by the SDK's scene-passed handler, and routed to
// QuillonService::OnQuillonScenePassed. Needs Platform::IPublisherSdk bound (resolved here,
// so bound FromInstance) and the signal bus installed.
class QuillonServiceInstaller final : public Core::BaseServiceInstaller<QuillonService, QuillonServiceLoadedSignal> {
public:
    static void InstallBindings(Platform::Container& container);
};

}  // namespace Velmora::Game
