/*
 * Registers one eagerly built native service whose factory takes the store-review facility from
 * the container, so that facility must be resolvable when the instance is created.
 */
#include "game/flow/native_manager_installer.h"

#include "game/flow/ios_native_manager.h"

#include <memory>

namespace Velmora::Game {

void NativeManagerInstaller::InstallBindings(Platform::Container& container) {
    container.BindInterfacesTo<IOSNativeManager, INativeManager>()
        .FromFactory([](Platform::Container& c) -> std::unique_ptr<IOSNativeManager> {
            return std::make_unique<IOSNativeManager>(c.Resolve<Platform::IStoreReview>());
        })
        .AsSingle()
        .NonLazy();
}

}  // namespace Velmora::Game
