#pragma once
// The surroundings shared by a run of levels. Stored as {"_worldPrefab": "<template path>"};
// the template's root carries a WorldEntity.
#include "platform/assets/asset_database.h"
#include "platform/assets/asset_ref.h"

#include <string_view>

namespace Velmora::Game {

class World {
public:
    // Throws AssetError naming the asset path and the field.
    static World Load(Platform::AssetDatabase& assets, std::string_view path);

    const Platform::AssetRef& WorldPrefab() const { return _worldPrefab; }

private:
    Platform::AssetRef _worldPrefab;
};

}  // namespace Velmora::Game
