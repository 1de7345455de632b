/*
 * Creates the three analytics providers and connects each to the loaded signal of its own service.
 * One template takes every provider through the same steps: bind the instance under both
 * interfaces, declare the signal, and route it to the provider's OnServiceLoaded.
 */
#include "game/telemetry/analytics_manager_installer.h"

#include "game/telemetry/adjust_analytics_manager.h"
#include "game/telemetry/adjust_service_loaded_signal.h"
#include "game/telemetry/facebook_analytics_manager.h"
#include "game/telemetry/facebook_service_loaded_signal.h"
#include "game/telemetry/installer_owned_instance.h"
#include "game/telemetry/quillon_analytics_manager.h"
#include "game/telemetry/quillon_service_loaded_signal.h"

namespace Velmora::Game {

namespace {

template <typename TManager, typename TSignal>
void Install(Platform::Container& container, std::unique_ptr<TManager> manager) {
    // The signal handler below captures this reference, so the bound instance must live for as
    // long as the signal can be fired.
    auto& bound = BindInstallerOwnedInstance<TManager, IHyperCasualAnalyticsManager, Core::IServiceableManager>(
        container, std::move(manager));
    container.Resolve<Platform::SignalBus>().DeclareSignal<TSignal>().OptionalSubscriber();
    container.BindSignal<TSignal>().To([&bound](const TSignal& signal) { bound.OnServiceLoaded(signal); });
}

}  // namespace

void AnalyticsManagerInstaller::InstallBindings(Platform::Container& container) {
    Install<FacebookAnalyticsManager, FacebookServiceLoadedSignal>(
        container, std::make_unique<FacebookAnalyticsManager>(container.Resolve<Platform::ISocialSdk>()));
    Install<QuillonAnalyticsManager, QuillonServiceLoadedSignal>(
        container, std::make_unique<QuillonAnalyticsManager>(container.Resolve<Platform::IPublisherSdk>()));
    // This constructor reads the token table at once, so a missing or malformed setting throws
    // here, during installation, when the other two providers are already bound.
    Install<AdjustAnalyticsManager, AdjustServiceLoadedSignal>(
        container, std::make_unique<AdjustAnalyticsManager>(container.Resolve<Platform::IAttributionSdk>(),
                                                            container.Resolve<Platform::AssetDatabase>()));
}

}  // namespace Velmora::Game
