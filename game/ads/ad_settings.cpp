/*
 * Turns the ad settings asset into checked values. Load fetches the JSON and hands it to FromJson,
 * which reads the key and then the three unit lists, each through Member for presence and then
 * through its own type and format checks. The first check that fails throws Platform::AssetError,
 * so a caller gets a complete AdSettings or none at all.
 */
#include "game/ads/ad_settings.h"

#include <algorithm>

namespace Velmora::Game {

namespace {

constexpr size_t SdkKeyLength = 86;
constexpr size_t AdUnitLength = 16;

[[noreturn]] void Fail(const std::string& where, const std::string& field, const std::string& what) {
    throw Platform::AssetError("Asset '" + where + "', field '" + field + "': " + what);
}

const nlohmann::json& Member(const nlohmann::json& json, const std::string& where, const std::string& field) {
    const auto it = json.find(field);
    if (it == json.end()) Fail(where, field, "missing");
    return *it;
}

std::string ReadKey(const nlohmann::json& json, const std::string& where) {
    const std::string field = "SdkKey";
    const nlohmann::json& value = Member(json, where, field);
    if (!value.is_string()) Fail(where, field, "must be a string");
    const std::string key = value.get<std::string>();
    // An empty key passes this test, because all_of is true over no characters; the length
    // comparison below is what turns it away.
    const bool allowed = std::all_of(key.begin(), key.end(), [](unsigned char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' ||
               ch == '_';
    });
    // The message carries the length and not the key itself: 85 characters with a space among them
    // reads "got 85 characters, some of them not allowed".
    if (key.size() != SdkKeyLength || !allowed)
        Fail(where, field,
             "must be " + std::to_string(SdkKeyLength) + " letters, digits, '-' or '_' (got " +
                 std::to_string(key.size()) + " characters" + (allowed ? "" : ", some of them not allowed") + ")");
    return key;
}

std::vector<std::string> ReadUnits(const nlohmann::json& json, const std::string& where, const std::string& field) {
    const nlohmann::json& value = Member(json, where, field);
    if (!value.is_array() || value.empty()) Fail(where, field, "must be a non-empty array of ad unit ids");
    std::vector<std::string> units;
    for (size_t i = 0; i < value.size(); ++i) {
        // The index becomes part of the field name, so a bad second banner unit is reported as
        // 'BannerAdUnits[1]'.
        const std::string at = field + "[" + std::to_string(i) + "]";
        if (!value[i].is_string()) Fail(where, at, "must be a string");
        const std::string unit = value[i].get<std::string>();
        const bool hex = std::all_of(unit.begin(), unit.end(),
                                     [](char ch) { return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'); });
        if (unit.size() != AdUnitLength || !hex)
            Fail(where, at, "'" + unit + "' is not " + std::to_string(AdUnitLength) + " lower-case hexadecimal digits");
        units.push_back(unit);
    }
    return units;
}

}  // namespace

AdSettings AdSettings::FromJson(const nlohmann::json& json, const std::string& where) {
    // Checked before any field, because find on a non-object returns end and an array would be
    // reported as a missing SdkKey.
    if (!json.is_object()) throw Platform::AssetError("Asset '" + where + "' must be a JSON object");
    AdSettings settings;
    settings.SdkKey = ReadKey(json, where);
    settings.BannerAdUnits = ReadUnits(json, where, "BannerAdUnits");
    settings.InterstitialAdUnits = ReadUnits(json, where, "InterstitialAdUnits");
    settings.RewardedVideoAdUnits = ReadUnits(json, where, "RewardedVideoAdUnits");
    return settings;
}

AdSettings AdSettings::Load(Platform::AssetDatabase& assets) { return FromJson(assets.LoadJson(AssetPath), AssetPath); }

}  // namespace Velmora::Game
