#pragma once
// A manager that depends on an outside SDK's service: ready exactly when it has been
// handed a service and that service reports ready. Fan-outs skip managers that are not.
#include "core/base_service.h"
#include "core/base_service_loaded_signal.h"

namespace Velmora::Core {

class IServiceableManager {
public:
    virtual ~IServiceableManager() = default;
    virtual BaseService* Service() const = 0;
    virtual bool IsServiceReady() const = 0;
    virtual void OnServiceLoaded(const BaseServiceLoadedSignal& signal) = 0;
};

// The usual shape: keep the service from the signal, ask it whether it is ready.
class ServiceableManager : public virtual IServiceableManager {
public:
    BaseService* Service() const override { return _service; }
    bool IsServiceReady() const override { return _service != nullptr && _service->IsReady(); }
    void OnServiceLoaded(const BaseServiceLoadedSignal& signal) override { _service = signal.Service; }

protected:
    BaseService* _service = nullptr;
};

}  // namespace Velmora::Core
