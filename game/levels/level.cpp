/*
 * Builds a Level from a record whose one field, _levelPrefab, is an AssetRef, so Required also
 * rejects an empty path.
 */
#include "game/levels/level.h"

#include "game/levels/asset_record_reader.h"

namespace Velmora::Game {

Level Level::Load(Platform::AssetDatabase& assets, std::string_view path) {
    AssetRecordReader reader(assets, path, "Level");
    Level level;
    reader.Required("_levelPrefab", level._levelPrefab);
    reader.Finish();
    return level;
}

}  // namespace Velmora::Game
