/*
 * Places the attribution SDK's scene object and then reports the service as ready; Inject has to
 * run before Initialize, which uses the pointers it fills in.
 */
#include "game/telemetry/adjust_service.h"

#include "game/telemetry/adjust_service_loaded_signal.h"

namespace Velmora::Game {

void AdjustService::Inject(const Platform::Container& container) {
    BaseService::Inject(container);
    _instantiator = &container.Resolve<Platform::PrefabInstantiator>();
    _scenes = &container.Resolve<Platform::SceneSystem>();
}

void AdjustService::Initialize() {
    Platform::GameObject& sdkObject = _instantiator->Instantiate(SdkObjectPath, _scenes->ActiveScene());
    _scenes->KeepAlive(sdkObject);
    // Set before the signal goes out, so that a subscriber asking IsReady() gets true.
    SetIsReady(true);
    _signalBus->Fire(AdjustServiceLoadedSignal(this));
}

}  // namespace Velmora::Game
