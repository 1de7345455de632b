#pragma once
#include "platform/di/container.h"

namespace Velmora::Game {

// Three providers, each under IHyperCasualAnalyticsManager and IServiceableManager, eager,
// in this order: social network (fed by FacebookServiceLoadedSignal), publisher
// (QuillonServiceLoadedSignal), attribution (AdjustServiceLoadedSignal). Needs the signal
// bus installed and Platform::ISocialSdk, Platform::IPublisherSdk, Platform::IAttributionSdk
// and Platform::AssetDatabase bound (resolved here, so bound FromInstance).
class AnalyticsManagerInstaller final {
public:
    static void InstallBindings(Platform::Container& container);
};

}  // namespace Velmora::Game
