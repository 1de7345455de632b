/*
 * Checks how a manager learns about its service. The service sets its ready flag during
 * initialisation and then fires a loaded signal carrying itself; the manager takes the service
 * from that signal and reports ready only if the service does. The tests wire the two through a
 * container, then by hand for a service that fails, and finally with nobody listening.
 */
#include "core/base_service_installer.h"
#include "core/iserviceable_manager.h"

#include <gtest/gtest.h>

using namespace Velmora;

namespace {

struct ProbeServiceLoadedSignal : Core::BaseServiceLoadedSignal {
    using BaseServiceLoadedSignal::BaseServiceLoadedSignal;
};

class ProbeService : public Core::BaseService, public Platform::IInitializable {
public:
    bool readyOnStart = true;
    void Initialize() override {
        // The flag is set before the signal fires, so a handler that looks at the service sees its
        // final state.
        SetIsReady(readyOnStart);
        _signalBus->Fire(ProbeServiceLoadedSignal(this));
    }
};

class ProbeManager : public Core::ServiceableManager {};

}  // namespace

TEST(ServiceReadiness, AManagerIsReadyOnlyOnceItsServiceIsReady) {
    Platform::Container c;
    c.InstallSignalBus();
    Core::BaseServiceInstaller<ProbeService, ProbeServiceLoadedSignal>::InstallBindings(c);
    ProbeManager manager;
    // Connected before Start, because that is when the service initialises and fires. A later
    // handler would miss the signal.
    c.BindSignal<ProbeServiceLoadedSignal>().To(
        [&](const ProbeServiceLoadedSignal& s) { manager.OnServiceLoaded(s); });
    EXPECT_FALSE(manager.IsServiceReady());
    c.Start();
    EXPECT_EQ(manager.Service(), &c.Resolve<ProbeService>());
    EXPECT_TRUE(manager.IsServiceReady());
}

TEST(ServiceReadiness, AServiceThatFailedLeavesItsManagerNotReady) {
    ProbeService service;
    // Must be set before Initialize, which copies it into the ready flag.
    service.readyOnStart = false;
    Platform::SignalBus bus;
    bus.DeclareSignal<ProbeServiceLoadedSignal>();
    ProbeManager manager;
    bus.Subscribe<ProbeServiceLoadedSignal>([&](const ProbeServiceLoadedSignal& s) { manager.OnServiceLoaded(s); });
    Platform::Container c;
    c.Bind<Platform::SignalBus>().FromInstance(&bus);
    // The service was not made by the container, so it is given its signal bus here. Initialize
    // fires through that bus and has to come afterwards.
    service.Inject(c);
    service.Initialize();
    // A failed service is still handed over. The manager knows it but does not count as ready.
    EXPECT_EQ(manager.Service(), &service);
    EXPECT_FALSE(manager.IsServiceReady());
}

TEST(ServiceReadiness, TheLoadedSignalMayFireWithNoSubscriber) {
    Platform::Container c;
    c.InstallSignalBus();
    Core::BaseServiceInstaller<ProbeService, ProbeServiceLoadedSignal>::InstallBindings(c);
    // Start initialises the service, which fires its signal although no handler was bound.
    EXPECT_NO_THROW(c.Start());
    EXPECT_TRUE(c.Resolve<ProbeService>().IsReady());
}
