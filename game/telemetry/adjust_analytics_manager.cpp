/*
 * Turns a finished level into an attribution event when the settings asset has a token for that
 * level. The first constructor gets its table from LoadEventIds, which throws on the first bad
 * entry, and passes it to the second, which stores a table as given, without checks.
 * SendLevelFinishedEvent then only looks the name up, so the table and the report must write a
 * level in the same decimal form.
 */
#include "game/telemetry/adjust_analytics_manager.h"

#include <set>
#include <stdexcept>

namespace Velmora::Game {

namespace {

// At most nine digits, which fit a 32-bit int, and no leading zero except in "0" itself: "0" and
// "20" pass, "020", "-1" and "" do not.
bool IsLevelName(const std::string& key) {
    if (key.empty() || key.size() > 9 || (key.size() > 1 && key.front() == '0')) return false;
    for (char c : key)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

AdjustAnalyticsManager::AdjustAnalyticsManager(Platform::IAttributionSdk& sdk, Platform::AssetDatabase& assets)
    : AdjustAnalyticsManager(sdk, LoadEventIds(assets)) {}

AdjustAnalyticsManager::AdjustAnalyticsManager(Platform::IAttributionSdk& sdk, EventIds eventIdsByLevelIndex)
    : _sdk(sdk), _eventIdsByLevelIndex(std::move(eventIdsByLevelIndex)) {}

AdjustAnalyticsManager::EventIds AdjustAnalyticsManager::LoadEventIds(Platform::AssetDatabase& assets) {
    const nlohmann::json& settings = assets.LoadJson(SettingsPath);
    const std::string where = std::string(SettingsPath) + ": field 'eventIdsByLevelIndex'";
    // Tested before the lookup below, because operator[] on a const json object must not be given
    // a missing key.
    if (!settings.is_object() || !settings.contains("eventIdsByLevelIndex"))
        throw std::runtime_error(where + " is missing");
    const nlohmann::json& table = settings["eventIdsByLevelIndex"];
    if (!table.is_object()) throw std::runtime_error(where + " must be an object from level name to event token");
    EventIds ids;
    std::set<std::string> seen;
    for (const auto& [level, token] : table.items()) {
        const std::string entry = where + ", level \"" + level + "\"";
        if (!IsLevelName(level)) throw std::runtime_error(entry + ": the level name must be a decimal level number");
        // The type test comes first: get<std::string>() on a non-string would throw the json
        // library's own error, which does not name the entry.
        if (!token.is_string() || !Platform::IAttributionSdk::IsWellFormedToken(token.get<std::string>()))
            throw std::runtime_error(entry + ": the event token must be 6 lower-case letters and digits, got " +
                                     token.dump());
        if (!seen.insert(token.get<std::string>()).second)
            throw std::runtime_error(entry + ": the event token " + token.dump() + " is used for another level too");
        ids.emplace(level, token.get<std::string>());
    }
    return ids;
}

void AdjustAnalyticsManager::SendLevelFinishedEvent(const std::string& levelName) {
    // A level without a token is skipped silently.
    if (auto it = _eventIdsByLevelIndex.find(levelName); it != _eventIdsByLevelIndex.end())
        _sdk.TrackEvent(Platform::AttributionSdkEvent(it->second));
}

}  // namespace Velmora::Game
