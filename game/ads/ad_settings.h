#pragma once
// The build settings of the ad SDK: the application key and one ad unit per format.
// They live in the asset "Settings/Ads", so a build can change them without code.
#include "platform/assets/asset_database.h"

#include <string>
#include <vector>

namespace Velmora::Game {

struct AdSettings {
    static constexpr const char* AssetPath = "Settings/Ads";

    std::string SdkKey;                             // 86 letters, digits, '-' and '_'
    std::vector<std::string> BannerAdUnits;         // each 16 lower-case hex digits
    std::vector<std::string> InterstitialAdUnits;
    std::vector<std::string> RewardedVideoAdUnits;

    // Reads and checks "Settings/Ads"; throws Platform::AssetError naming the asset and
    // the field that is missing or malformed.
    static AdSettings Load(Platform::AssetDatabase& assets);
    static AdSettings FromJson(const nlohmann::json& json, const std::string& where);
};

}  // namespace Velmora::Game
