#include "game/telemetry/quillon_service.h"

#include "game/telemetry/quillon_service_loaded_signal.h"

namespace Velmora::Game {

void QuillonService::OnQuillonScenePassed() {
    // A service becomes ready once; a repeated pass must not boot the game twice.
    if (IsReady()) return;
    SetIsReady(true);
    _signalBus->Fire(QuillonServiceLoadedSignal(this));
}

}  // namespace Velmora::Game
