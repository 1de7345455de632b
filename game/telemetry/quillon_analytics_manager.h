#pragma once
// Analytics to the publisher's SDK: the level reports as its own level reports ("level
// loaded" as a custom event), every economy decision as a custom event carrying the level
// name and its numbers. Ready once the publisher service is.
#include "core/iserviceable_manager.h"
#include "game/telemetry/ihyper_casual_analytics_manager.h"
#include "platform/sdk/publisher_sdk.h"

#include <initializer_list>
#include <string_view>
#include <utility>

namespace Velmora::Game {

class QuillonAnalyticsManager final : public IHyperCasualAnalyticsManager, public Core::ServiceableManager {
public:
    static constexpr const char* LevelLoaded = "level_loaded";

    explicit QuillonAnalyticsManager(Platform::IPublisherSdk& sdk) : _sdk(sdk) {}

    // The level name as a signed 32-bit decimal (surrounding blanks and a sign allowed);
    // 0 when it is not one.
    static int32_t ParseLevelIndex(std::string_view levelName);

    void SendLevelLoadedEvent(const std::string& levelName) override;
    void SendLevelStartedEvent(const std::string& levelName) override;
    void SendLevelFinishedEvent(const std::string& levelName) override;
    void SendLevelFailedEvent(const std::string& levelName) override;
    void SendLevelEndClaimButtonClickedEvent(const std::string& levelName, int32_t coins) override;
    void SendLevelEndClaimWithRewardedVideoButtonClickedEvent(const std::string& levelName, int32_t multiplier,
                                                              int32_t multipliedCoins) override;
    void SendLuckUpgradeWithCoinsButtonClickedEvent(const std::string& levelName, int32_t upgradeLevel,
                                                    int32_t price) override;
    void SendTokenUpgradeWithCoinsButtonClickedEvent(const std::string& levelName, int32_t upgradeLevel,
                                                     int32_t price) override;
    void SendIncomeUpgradeWithCoinsButtonClickedEvent(const std::string& levelName, int32_t upgradeLevel,
                                                      int32_t price) override;
    void SendLuckUpgradeWithRewardedVideoButtonClickedEvent(const std::string& levelName,
                                                            int32_t upgradeLevel) override;
    void SendTokenUpgradeWithRewardedVideoClickedEvent(const std::string& levelName, int32_t upgradeLevel) override;
    void SendIncomeUpgradeWithRewardedVideoClickedEvent(const std::string& levelName, int32_t upgradeLevel) override;
    void SendLevelEndTotalCoinsEvent(const std::string& levelName, int32_t coins) override;
    void SendChallengeOfferLoseItButtonClickedEvent(const std::string& levelName, int32_t offerId) override;
    void SendChallengeOfferClaimWithRewardedButtonClickedEvent(const std::string& levelName, int32_t offerId) override;

private:
    void SendCustom(const char* eventName, const std::string& levelName,
                    std::initializer_list<std::pair<const char*, int32_t>> ints);

    Platform::IPublisherSdk& _sdk;
};

}  // namespace Velmora::Game
