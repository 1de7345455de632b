#pragma once
// Installs a service: declares its loaded signal so that firing it with no subscriber
// is allowed, then binds the service under its own type and the given interfaces as
// one shared instance created when the container starts.
#include "platform/di/container.h"
#include "platform/di/signal_bus.h"

namespace Velmora::Core {

template <typename TService, typename TServiceReadySignal, typename... Interfaces>
class BaseServiceInstaller {
public:
    static void InstallBindings(Platform::Container& container) {
        container.Resolve<Platform::SignalBus>().DeclareSignal<TServiceReadySignal>().OptionalSubscriber();
        container.BindInterfacesAndSelfTo<TService, Interfaces...>().AsSingle().NonLazy();
    }
};

}  // namespace Velmora::Core
