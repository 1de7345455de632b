#pragma once
// A service over an outside SDK: becomes ready once, in its own way, and then fires
// its loaded signal on the application's signal bus.
#include "platform/di/container.h"
#include "platform/di/signal_bus.h"

namespace Velmora::Core {

class BaseService {
public:
    virtual ~BaseService() = default;

    bool IsReady() const { return _isReady; }

    void Inject(const Platform::Container& container) { _signalBus = &container.Resolve<Platform::SignalBus>(); }

protected:
    void SetIsReady(bool ready) { _isReady = ready; }

    Platform::SignalBus* _signalBus = nullptr;  // the application's bus; outlives every service

private:
    bool _isReady = false;
};

}  // namespace Velmora::Core
