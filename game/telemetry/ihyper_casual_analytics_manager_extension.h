/*
 * Gives callers one static call per analytics report, so a view can hand over its whole list of
 * providers without looping or checking readiness itself. The class keeps no state: the list comes
 * in with each call. What a report carries is the level name and at most two plain integers, and
 * the provider decides how to name and send them.
 */
#pragma once
// Fan-out over the injected analytics providers: each report goes to every provider whose
// service is ready, in array order; the others are skipped and nothing is kept for later.
// The two token and income video reports are named "...ButtonClickedEvent" here.
#include "game/telemetry/ihyper_casual_analytics_manager.h"

#include <span>

namespace Velmora::Game {

// The span owns nothing, so the caller's list has to stay alive and unchanged during the call. Its
// elements are const pointers to non-const managers: the list cannot be altered through it, the
// managers can be called. An empty list means that the report reaches nobody.
class IHyperCasualAnalyticsManagerExtension {
public:
    using Managers = std::span<IHyperCasualAnalyticsManager* const>;

    // The name travels as text; QuillonAnalyticsManager turns it into a number, and a name such as
    // "Boss" becomes level 0 there.
    static void SendLevelLoadedEvent(Managers managers, const std::string& levelName);
    static void SendLevelStartedEvent(Managers managers, const std::string& levelName);
    static void SendLevelFinishedEvent(Managers managers, const std::string& levelName);
    static void SendLevelFailedEvent(Managers managers, const std::string& levelName);
    static void SendLevelEndClaimButtonClickedEvent(Managers managers, const std::string& levelName, int32_t coins);
    // Two integers of the same type stand side by side here and in the coin upgrades, so a swapped
    // pair compiles silently.
    static void SendLevelEndClaimWithRewardedVideoButtonClickedEvent(Managers managers, const std::string& levelName,
                                                                     int32_t multiplier, int32_t multipliedCoins);
    static void SendLuckUpgradeWithCoinsButtonClickedEvent(Managers managers, const std::string& levelName,
                                                           int32_t upgradeLevel, int32_t price);
    static void SendTokenUpgradeWithCoinsButtonClickedEvent(Managers managers, const std::string& levelName,
                                                            int32_t upgradeLevel, int32_t price);
    static void SendIncomeUpgradeWithCoinsButtonClickedEvent(Managers managers, const std::string& levelName,
                                                             int32_t upgradeLevel, int32_t price);
    static void SendLuckUpgradeWithRewardedVideoButtonClickedEvent(Managers managers, const std::string& levelName,
                                                                   int32_t upgradeLevel);
    static void SendTokenUpgradeWithRewardedVideoButtonClickedEvent(Managers managers, const std::string& levelName,
                                                                    int32_t upgradeLevel);
    static void SendIncomeUpgradeWithRewardedVideoButtonClickedEvent(Managers managers, const std::string& levelName,
                                                                     int32_t upgradeLevel);
    static void SendLevelEndTotalCoinsEvent(Managers managers, const std::string& levelName, int32_t coins);
    static void SendChallengeOfferLoseItButtonClickedEvent(Managers managers, const std::string& levelName,
                                                           int32_t offerId);
    // ChallengeOfferPopupView sends this before it asks for the video, so it counts clicks, not
    // unlocked offers.
    static void SendChallengeOfferClaimWithRewardedButtonClickedEvent(Managers managers, const std::string& levelName,
                                                                      int32_t offerId);
};

}  // namespace Velmora::Game
