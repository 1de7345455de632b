#pragma once
// The provider for runs without the SDKs: always ready, sends nothing. Not bound by
// AnalyticsManagerInstaller.
#include "game/telemetry/ihyper_casual_analytics_manager.h"

namespace Velmora::Game {

class EditorAnalyticsManager final : public IHyperCasualAnalyticsManager {
public:
    Core::BaseService* Service() const override { return nullptr; }
    bool IsServiceReady() const override { return true; }
    void OnServiceLoaded(const Core::BaseServiceLoadedSignal&) override {}
};

}  // namespace Velmora::Game
