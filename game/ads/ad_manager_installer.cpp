#include "game/ads/ad_manager_installer.h"

#include "game/ads/ad_manager.h"
#include "platform/assets/asset_database.h"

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

}  // namespace Velmora::Game
