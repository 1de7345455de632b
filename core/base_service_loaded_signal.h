#pragma once
// Fired by a service when it has become ready (or has given up, for the social SDK).
// Each service has its own subclass so that managers subscribe to the one they need.
namespace Velmora::Core {

class BaseService;

struct BaseServiceLoadedSignal {
    explicit BaseServiceLoadedSignal(BaseService* service) : Service(service) {}
    BaseService* const Service;
};

}  // namespace Velmora::Core
