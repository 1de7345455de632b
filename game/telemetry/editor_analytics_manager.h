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

    void SendLevelLoadedEvent(const std::string&) override {}
    void SendLevelStartedEvent(const std::string&) override {}
    void SendLevelFinishedEvent(const std::string&) override {}
    void SendLevelFailedEvent(const std::string&) override {}
    void SendLevelEndClaimButtonClickedEvent(const std::string&, int32_t) override {}
    void SendLevelEndClaimWithRewardedVideoButtonClickedEvent(const std::string&, int32_t, int32_t) override {}
    void SendLuckUpgradeWithCoinsButtonClickedEvent(const std::string&, int32_t, int32_t) override {}
    void SendTokenUpgradeWithCoinsButtonClickedEvent(const std::string&, int32_t, int32_t) override {}
    void SendIncomeUpgradeWithCoinsButtonClickedEvent(const std::string&, int32_t, int32_t) override {}
    void SendLuckUpgradeWithRewardedVideoButtonClickedEvent(const std::string&, int32_t) override {}
    void SendTokenUpgradeWithRewardedVideoClickedEvent(const std::string&, int32_t) override {}
    void SendIncomeUpgradeWithRewardedVideoClickedEvent(const std::string&, int32_t) override {}
    void SendLevelEndTotalCoinsEvent(const std::string&, int32_t) override {}
    void SendChallengeOfferLoseItButtonClickedEvent(const std::string&, int32_t) override {}
    void SendChallengeOfferClaimWithRewardedButtonClickedEvent(const std::string&, int32_t) override {}
};

}  // namespace Velmora::Game
