#pragma once
// An analytics provider. Game code never calls one directly: it reports through
// IHyperCasualAnalyticsManagerExtension to every ready provider, and each provider decides
// what its SDK receives. `levelName` is the level number written in decimal.
#include "core/iserviceable_manager.h"

#include <cstdint>
#include <string>

namespace Velmora::Game {

class IHyperCasualAnalyticsManager : public virtual Core::IServiceableManager {
public:
    virtual void SendLevelLoadedEvent(const std::string& levelName) = 0;
    virtual void SendLevelStartedEvent(const std::string& levelName) = 0;
    virtual void SendLevelFinishedEvent(const std::string& levelName) = 0;
    virtual void SendLevelFailedEvent(const std::string& levelName) = 0;
    virtual void SendLevelEndClaimButtonClickedEvent(const std::string& levelName, int32_t coins) = 0;
    virtual void SendLevelEndClaimWithRewardedVideoButtonClickedEvent(const std::string& levelName, int32_t multiplier,
                                                                      int32_t multipliedCoins) = 0;
    virtual void SendLuckUpgradeWithCoinsButtonClickedEvent(const std::string& levelName, int32_t upgradeLevel,
                                                            int32_t price) = 0;
    virtual void SendTokenUpgradeWithCoinsButtonClickedEvent(const std::string& levelName, int32_t upgradeLevel,
                                                             int32_t price) = 0;
    virtual void SendIncomeUpgradeWithCoinsButtonClickedEvent(const std::string& levelName, int32_t upgradeLevel,
                                                              int32_t price) = 0;
    virtual void SendLuckUpgradeWithRewardedVideoButtonClickedEvent(const std::string& levelName,
                                                                    int32_t upgradeLevel) = 0;
    virtual void SendTokenUpgradeWithRewardedVideoClickedEvent(const std::string& levelName, int32_t upgradeLevel) = 0;
    virtual void SendIncomeUpgradeWithRewardedVideoClickedEvent(const std::string& levelName, int32_t upgradeLevel) = 0;
    virtual void SendLevelEndTotalCoinsEvent(const std::string& levelName, int32_t coins) = 0;
    virtual void SendChallengeOfferLoseItButtonClickedEvent(const std::string& levelName, int32_t offerId) = 0;
    virtual void SendChallengeOfferClaimWithRewardedButtonClickedEvent(const std::string& levelName,
                                                                       int32_t offerId) = 0;
};

}  // namespace Velmora::Game
