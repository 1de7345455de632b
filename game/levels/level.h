#pragma once
// A level as the designers made it: the template of its track, with the platform, token
// groups, obstacles and challenges on it. Stored as {"_levelPrefab": "<template path>"}.
#include "platform/assets/asset_database.h"
#include "platform/assets/asset_ref.h"

#include <string_view>

namespace Velmora::Game {

class Level {
public:
    // Throws AssetError naming the asset path and the field.
    static Level Load(Platform::AssetDatabase& assets, std::string_view path);

    const Platform::AssetRef& LevelPrefab() const { return _levelPrefab; }

private:
    Platform::AssetRef _levelPrefab;
};

}  // namespace Velmora::Game
