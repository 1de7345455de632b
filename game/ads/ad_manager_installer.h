#pragma once
// Installs the ad service: one AdManager, made here from the ad SDK and the build
// settings "Settings/Ads", under IAdManager and the three listener interfaces, eager.
// The container disposes it when the application ends.
// Expects bound already: Platform::IAdSdk and Platform::AssetDatabase.
#include "platform/di/container.h"

namespace Velmora::Game {

class AdManagerInstaller {
public:
    static void InstallBindings(Platform::Container& container);
};

}  // namespace Velmora::Game
