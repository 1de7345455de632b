#include "game/telemetry/facebook_service.h"

#include "game/telemetry/facebook_service_loaded_signal.h"

namespace Velmora::Game {

void FacebookService::Inject(const Platform::Container& container) {
    BaseService::Inject(container);
    _sdk = &container.Resolve<Platform::ISocialSdk>();
}

void FacebookService::Initialize() {
    if (_sdk->IsInitialized())
        OnInitComplete();
    else
        _sdk->Init([self = std::weak_ptr<FacebookService*>(_self)] {
            if (auto alive = self.lock()) (*alive)->OnInitComplete();
        });
}

void FacebookService::OnInitComplete() {
    SetIsReady(_sdk->IsInitialized());
    // Fired even on failure: the analytics provider then holds a service that is not ready.
    _signalBus->Fire(FacebookServiceLoadedSignal(this));
}

}  // namespace Velmora::Game
