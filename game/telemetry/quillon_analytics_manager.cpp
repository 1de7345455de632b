/*
 * Translates the game's analytics reports into calls on the publisher's SDK. The SDK identifies a
 * level by number while the game passes a name, so each report first goes through ParseLevelIndex.
 * Started, finished and failed use the SDK's own level calls and carry the number alone. Reports
 * with figures go through SendCustom, which adds the original name and the integers as named
 * parameters. Readiness is not checked here; ILogManagerExtension's analytics counterpart does
 * that before it calls.
 */
#include "game/telemetry/quillon_analytics_manager.h"

#include <charconv>

namespace Velmora::Game {

int32_t QuillonAnalyticsManager::ParseLevelIndex(std::string_view levelName) {
    // std::from_chars skips no leading whitespace, so blanks are trimmed first: " 12\n" becomes
    // "12". The explicit list keeps the result independent of the locale.
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!levelName.empty() && blank(levelName.front())) levelName.remove_prefix(1);
    while (!levelName.empty() && blank(levelName.back())) levelName.remove_suffix(1);
    // std::from_chars accepts a minus but no plus, so the plus is removed by hand. Without the
    // inner check "+-5" would then be read as -5. A lone "+" leaves an empty text and ends as 0.
    if (!levelName.empty() && levelName.front() == '+') {
        levelName.remove_prefix(1);
        if (!levelName.empty() && levelName.front() == '-') return 0;  // "+-5" is no number
    }
    int32_t value = 0;
    const char* end = levelName.data() + levelName.size();
    const auto [ptr, error] = std::from_chars(levelName.data(), end, value);
    // The whole text has to be consumed: "12a" parses as 12 but stops before the end, and
    // "3000000000" is out of range for 32 bits, so both give 0. A real level "0" gives the same
    // result as a failure, and "-7" stays -7.
    if (levelName.empty() || error != std::errc() || ptr != end) return 0;
    return value;
}

// The name is sent as text beside the parsed number, so a level whose name is not a number can
// still be told apart although its index is 0. The integers keep the order in which the caller
// lists them.
void QuillonAnalyticsManager::SendCustom(const char* eventName, const std::string& levelName,
                                         std::initializer_list<std::pair<const char*, int32_t>> ints) {
    Platform::PublisherSdkEventParameters parameters;
    parameters.StringValues.emplace_back("LevelName", levelName);
    for (const auto& [key, value] : ints) parameters.IntValues.emplace_back(key, value);
    // The SDK receives a pointer to a local, which is valid only until this call returns.
    _sdk.ReportCustomEvent(eventName, ParseLevelIndex(levelName), &parameters);
}

void QuillonAnalyticsManager::SendLevelLoadedEvent(const std::string& levelName) {
    // No parameters go along, so a name that does not parse is reported as index 0 and the text
    // itself is lost.
    _sdk.ReportCustomEvent(LevelLoaded, ParseLevelIndex(levelName), nullptr);
}

void QuillonAnalyticsManager::SendLevelStartedEvent(const std::string& levelName) {
    _sdk.ReportLevelStarted(ParseLevelIndex(levelName));
}

void QuillonAnalyticsManager::SendLevelFinishedEvent(const std::string& levelName) {
    _sdk.ReportLevelCompleted(ParseLevelIndex(levelName));
}

void QuillonAnalyticsManager::SendLevelFailedEvent(const std::string& levelName) {
    _sdk.ReportLevelFailed(ParseLevelIndex(levelName));
}

// For level "7" and 50 coins the SDK gets index 7, LevelName "7" and Coins 50.
void QuillonAnalyticsManager::SendLevelEndClaimButtonClickedEvent(const std::string& levelName, int32_t coins) {
    SendCustom("LevelEndClaimButtonClicked", levelName, {{"Coins", coins}});
}

void QuillonAnalyticsManager::SendLevelEndClaimWithRewardedVideoButtonClickedEvent(const std::string& levelName,
                                                                                   int32_t multiplier,
                                                                                   int32_t multipliedCoins) {
    // The event string is sent exactly as written and is not derived from the method name, which
    // differs from it here; renaming the method leaves the reported event unchanged.
    SendCustom("LevelEndClaimWithRewardedButtonClicked", levelName,
               {{"Multiplier", multiplier}, {"MultipliedCoins", multipliedCoins}});
}

// The three coin upgrades share the keys UpgradeLevel and Price, so the event name alone tells
// luck, token and income apart.
void QuillonAnalyticsManager::SendLuckUpgradeWithCoinsButtonClickedEvent(const std::string& levelName,
                                                                         int32_t upgradeLevel, int32_t price) {
    SendCustom("LuckUpgradeWithCoinsButtonClicked", levelName, {{"UpgradeLevel", upgradeLevel}, {"Price", price}});
}

void QuillonAnalyticsManager::SendTokenUpgradeWithCoinsButtonClickedEvent(const std::string& levelName,
                                                                          int32_t upgradeLevel, int32_t price) {
    SendCustom("TokenUpgradeWithCoinsButtonClicked", levelName, {{"UpgradeLevel", upgradeLevel}, {"Price", price}});
}

void QuillonAnalyticsManager::SendIncomeUpgradeWithCoinsButtonClickedEvent(const std::string& levelName,
                                                                           int32_t upgradeLevel, int32_t price) {
    SendCustom("IncomeUpgradeWithCoinsButtonClicked", levelName, {{"UpgradeLevel", upgradeLevel}, {"Price", price}});
}

void QuillonAnalyticsManager::SendLuckUpgradeWithRewardedVideoButtonClickedEvent(const std::string& levelName,
                                                                                 int32_t upgradeLevel) {
    // Upgrades paid with a video carry no Price.
    SendCustom("LuckUpgradeWithRewardedVideoButtonClicked", levelName, {{"UpgradeLevel", upgradeLevel}});
}

void QuillonAnalyticsManager::SendTokenUpgradeWithRewardedVideoClickedEvent(const std::string& levelName,
                                                                            int32_t upgradeLevel) {
    SendCustom("TokenUpgradeWithRewardedVideoClicked", levelName, {{"UpgradeLevel", upgradeLevel}});
}

void QuillonAnalyticsManager::SendIncomeUpgradeWithRewardedVideoClickedEvent(const std::string& levelName,
                                                                             int32_t upgradeLevel) {
    SendCustom("IncomeUpgradeWithRewardedVideoClicked", levelName, {{"UpgradeLevel", upgradeLevel}});
}

void QuillonAnalyticsManager::SendLevelEndTotalCoinsEvent(const std::string& levelName, int32_t coins) {
    // Uses the same Coins key as the plain claim; only the event name separates the two figures.
    SendCustom("LevelEndTotalCoins", levelName, {{"Coins", coins}});
}

// Both answers to a challenge offer carry the same OfferId key, so they can be matched per offer.
void QuillonAnalyticsManager::SendChallengeOfferLoseItButtonClickedEvent(const std::string& levelName,
                                                                         int32_t offerId) {
    SendCustom("ChallengeOfferLoseItButtonClicked", levelName, {{"OfferId", offerId}});
}

void QuillonAnalyticsManager::SendChallengeOfferClaimWithRewardedButtonClickedEvent(const std::string& levelName,
                                                                                    int32_t offerId) {
    SendCustom("ChallengeOfferClaimWithRewardedButtonClicked", levelName, {{"OfferId", offerId}});
}

}  // namespace Velmora::Game
