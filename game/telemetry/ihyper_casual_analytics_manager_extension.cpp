/*
 * Passes each analytics report on to every provider in the given list whose service is ready at
 * that moment. The public functions share one shape: they wrap a single provider method in a
 * lambda and hand it to ToEveryReady, which does the loop and the readiness test. Reports are not
 * kept or repeated, so a provider that becomes ready later misses the earlier ones. A provider
 * that does not override the method runs the interface's empty default and sends nothing.
 */
#include "game/telemetry/ihyper_casual_analytics_manager_extension.h"

namespace Velmora::Game {

namespace {

// Runs the report on the ready providers one after another, in list order, before it returns; that
// is why the callers' lambdas can capture their arguments by reference. An empty list does
// nothing. Entries are dereferenced without a test, so the list must hold no null pointers.
template <typename Report>
void ToEveryReady(IHyperCasualAnalyticsManagerExtension::Managers managers, Report&& report) {
    for (IHyperCasualAnalyticsManager* manager : managers)
        if (manager->IsServiceReady()) report(*manager);
}

}  // namespace

using M = IHyperCasualAnalyticsManager;
using X = IHyperCasualAnalyticsManagerExtension;

void X::SendLevelLoadedEvent(Managers managers, const std::string& levelName) {
    ToEveryReady(managers, [&](M& m) { m.SendLevelLoadedEvent(levelName); });
}

void X::SendLevelStartedEvent(Managers managers, const std::string& levelName) {
    ToEveryReady(managers, [&](M& m) { m.SendLevelStartedEvent(levelName); });
}

// For level name "20", FacebookAnalyticsManager logs "Finish-Level-20", while
// AdjustAnalyticsManager sends an event only if its table has an entry "20".
void X::SendLevelFinishedEvent(Managers managers, const std::string& levelName) {
    ToEveryReady(managers, [&](M& m) { m.SendLevelFinishedEvent(levelName); });
}

void X::SendLevelFailedEvent(Managers managers, const std::string& levelName) {
    ToEveryReady(managers, [&](M& m) { m.SendLevelFailedEvent(levelName); });
}

// From here on, FacebookAnalyticsManager and AdjustAnalyticsManager override none of the methods
// called, so these reports end in the empty defaults for those two.
void X::SendLevelEndClaimButtonClickedEvent(Managers managers, const std::string& levelName, int32_t coins) {
    ToEveryReady(managers, [&](M& m) { m.SendLevelEndClaimButtonClickedEvent(levelName, coins); });
}

// The multiplied amount comes from the caller and is not worked out here. Both numbers are
// int32_t, so a swapped pair would still compile; their order has to match the interface's.
void X::SendLevelEndClaimWithRewardedVideoButtonClickedEvent(Managers managers, const std::string& levelName,
                                                             int32_t multiplier, int32_t multipliedCoins) {
    ToEveryReady(managers, [&](M& m) {
        m.SendLevelEndClaimWithRewardedVideoButtonClickedEvent(levelName, multiplier, multipliedCoins);
    });
}

// The upgrade reports use one method per item instead of an UpgradeItem argument, so the caller
// picks the function that fits the item bought.
void X::SendLuckUpgradeWithCoinsButtonClickedEvent(Managers managers, const std::string& levelName,
                                                   int32_t upgradeLevel, int32_t price) {
    ToEveryReady(managers, [&](M& m) { m.SendLuckUpgradeWithCoinsButtonClickedEvent(levelName, upgradeLevel, price); });
}

void X::SendTokenUpgradeWithCoinsButtonClickedEvent(Managers managers, const std::string& levelName,
                                                    int32_t upgradeLevel, int32_t price) {
    ToEveryReady(managers,
                 [&](M& m) { m.SendTokenUpgradeWithCoinsButtonClickedEvent(levelName, upgradeLevel, price); });
}

void X::SendIncomeUpgradeWithCoinsButtonClickedEvent(Managers managers, const std::string& levelName,
                                                     int32_t upgradeLevel, int32_t price) {
    ToEveryReady(managers,
                 [&](M& m) { m.SendIncomeUpgradeWithCoinsButtonClickedEvent(levelName, upgradeLevel, price); });
}

void X::SendLuckUpgradeWithRewardedVideoButtonClickedEvent(Managers managers, const std::string& levelName,
                                                           int32_t upgradeLevel) {
    ToEveryReady(managers,
                 [&](M& m) { m.SendLuckUpgradeWithRewardedVideoButtonClickedEvent(levelName, upgradeLevel); });
}

// The provider method called here has no "Button" in its name, unlike this function and the luck
// report above; the income report below differs in the same way.
void X::SendTokenUpgradeWithRewardedVideoButtonClickedEvent(Managers managers, const std::string& levelName,
                                                            int32_t upgradeLevel) {
    ToEveryReady(managers, [&](M& m) { m.SendTokenUpgradeWithRewardedVideoClickedEvent(levelName, upgradeLevel); });
}

void X::SendIncomeUpgradeWithRewardedVideoButtonClickedEvent(Managers managers, const std::string& levelName,
                                                             int32_t upgradeLevel) {
    ToEveryReady(managers, [&](M& m) { m.SendIncomeUpgradeWithRewardedVideoClickedEvent(levelName, upgradeLevel); });
}

void X::SendLevelEndTotalCoinsEvent(Managers managers, const std::string& levelName, int32_t coins) {
    ToEveryReady(managers, [&](M& m) { m.SendLevelEndTotalCoinsEvent(levelName, coins); });
}

void X::SendChallengeOfferLoseItButtonClickedEvent(Managers managers, const std::string& levelName,
                                                   int32_t offerId) {
    ToEveryReady(managers, [&](M& m) { m.SendChallengeOfferLoseItButtonClickedEvent(levelName, offerId); });
}

// Carries the same arguments as the lose-it report, so only the method called tells a claimed
// offer from a declined one.
void X::SendChallengeOfferClaimWithRewardedButtonClickedEvent(Managers managers, const std::string& levelName,
                                                              int32_t offerId) {
    ToEveryReady(managers, [&](M& m) { m.SendChallengeOfferClaimWithRewardedButtonClickedEvent(levelName, offerId); });
}

}  // namespace Velmora::Game
