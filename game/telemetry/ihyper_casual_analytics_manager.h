#pragma once
// An analytics provider. Game code never calls one directly: it reports through
// IHyperCasualAnalyticsManagerExtension to every ready provider, and each provider decides
// what its SDK receives. `levelName` is the level number written in decimal. An event a
// provider does not name is not sent.
#include "core/iserviceable_manager.h"

#include <cstdint>
#include <string>

namespace Velmora::Game {

class IHyperCasualAnalyticsManager : public virtual Core::IServiceableManager {
public:
    virtual void SendLevelLoadedEvent(const std::string& /*levelName*/) {}
    virtual void SendLevelStartedEvent(const std::string& /*levelName*/) {}
    virtual void SendLevelFinishedEvent(const std::string& /*levelName*/) {}
    virtual void SendLevelFailedEvent(const std::string& /*levelName*/) {}
    virtual void SendLevelEndClaimButtonClickedEvent(const std::string& /*levelName*/, int32_t /*coins*/) {}
    virtual void SendLevelEndClaimWithRewardedVideoButtonClickedEvent(const std::string& /*levelName*/,
                                                                      int32_t /*multiplier*/,
                                                                      int32_t /*multipliedCoins*/) {}
    virtual void SendLuckUpgradeWithCoinsButtonClickedEvent(const std::string& /*levelName*/,
                                                            int32_t /*upgradeLevel*/, int32_t /*price*/) {}
    virtual void SendTokenUpgradeWithCoinsButtonClickedEvent(const std::string& /*levelName*/,
                                                             int32_t /*upgradeLevel*/, int32_t /*price*/) {}
    virtual void SendIncomeUpgradeWithCoinsButtonClickedEvent(const std::string& /*levelName*/,
                                                              int32_t /*upgradeLevel*/, int32_t /*price*/) {}
    virtual void SendLuckUpgradeWithRewardedVideoButtonClickedEvent(const std::string& /*levelName*/,
                                                                    int32_t /*upgradeLevel*/) {}
    virtual void SendTokenUpgradeWithRewardedVideoClickedEvent(const std::string& /*levelName*/,
                                                               int32_t /*upgradeLevel*/) {}
    virtual void SendIncomeUpgradeWithRewardedVideoClickedEvent(const std::string& /*levelName*/,
                                                                int32_t /*upgradeLevel*/) {}
    virtual void SendLevelEndTotalCoinsEvent(const std::string& /*levelName*/, int32_t /*coins*/) {}
    virtual void SendChallengeOfferLoseItButtonClickedEvent(const std::string& /*levelName*/, int32_t /*offerId*/) {}
    virtual void SendChallengeOfferClaimWithRewardedButtonClickedEvent(const std::string& /*levelName*/,
                                                                       int32_t /*offerId*/) {}
};

}  // namespace Velmora::Game
