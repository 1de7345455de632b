#include "game/ads/ad_manager_installer.h"

#include "game/ads/ad_manager.h"
#include "game/profile/ihyper_casual_preferences_manager.h"
#include "game/telemetry/quillon_service_loaded_signal.h"
#include "platform/assets/asset_database.h"
#include "utils/time_helper.h"

#include <memory>

namespace Velmora::Game {

void AdManagerInstaller::InstallBindings(Platform::Container& container) {
    // Made now, so bad settings stop the start-up at the installer that reads them;
    // handed to the container, which owns it from Start on.
    auto manager = std::make_shared<std::unique_ptr<AdManager>>(std::make_unique<AdManager>(
        container.Resolve<Platform::IAdSdk>(), AdSettings::Load(container.Resolve<Platform::AssetDatabase>())));
    container.BindInterfacesTo<AdManager, IAdManager, IBannerListener, IInterstitialListener, IRewardedVideoListener>()
        .FromFactory([manager](Platform::Container&) { return std::move(*manager); })
        .AsSingle()
        .NonLazy();
}

void AdManagerInstaller::StartWhenPublisherReady(Platform::Container& container) {
    // The route lives in this container, so the captured container outlives it.
    Platform::Container* owner = &container;
    container.BindSignal<QuillonServiceLoadedSignal>().To([owner](const QuillonServiceLoadedSignal&) {
        owner->Resolve<IAdManager>().InitTesmarAdSDK({});
        // Makes the first interstitial wait a full interval after start.
        owner->Resolve<IHyperCasualPreferencesManager>().UpdateLastAdTime(
            Utils::TimeHelper::TotalSeconds(Utils::TimeHelper::Now()));
    });
}

}  // namespace Velmora::Game
