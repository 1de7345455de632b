/*
 * Reads a World's one field from its asset record and runs Finish before the filled object is
 * returned.
 */
#include "game/levels/world.h"

#include "game/levels/asset_record_reader.h"

namespace Velmora::Game {

World World::Load(Platform::AssetDatabase& assets, std::string_view path) {
    AssetRecordReader reader(assets, path, "World");
    World world;
    reader.Required("_worldPrefab", world._worldPrefab);
    reader.Finish();
    return world;
}

}  // namespace Velmora::Game
