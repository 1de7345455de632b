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
    // Starts the ad SDK as soon as the publisher's SDK is ready, and stamps the last ad
    // time then, wherever the player is by that moment: a slow publisher can answer after
    // the intro has given up and loaded the game, and the game must still get its ads.
    // Starting is done once; a later start request (the intro's) only adds its callback.
    // Expects bound already: the signal bus with QuillonServiceLoadedSignal declared,
    // IAdManager and IHyperCasualPreferencesManager.
    static void StartWhenPublisherReady(Platform::Container& container);
};

}  // namespace Velmora::Game
