/*
 * Both searches share one walk over the cell bounds and differ only in what their callback
 * returns: false ends the walk, true carries on.
 */
#include "utils/tilemap_helper.h"

namespace Velmora::Utils {

using namespace Platform;

namespace {

// Calls `found` for each matching cell in walking order until it returns false.
template <typename F>
void Walk(const Tilemap& tilemap, std::string_view tileName, F found) {
    // The minimum is inclusive and the maximum exclusive: x from -1 to 2 visits -1, 0 and 1.
    const Vector3Int& min = tilemap.CellBoundsMin();
    const Vector3Int& max = tilemap.CellBoundsMax();
    for (int z = min.z; z < max.z; ++z)
        for (int y = min.y; y < max.y; ++y)
            for (int x = min.x; x < max.x; ++x) {
                const Vector3Int cell{x, y, z};
                const Tile* tile = tilemap.GetTile(cell);
                // The null test must come first, since a cell may be empty; `found` runs only for
                // a match.
                if (tile && tile->name == tileName && !found(TilemapHelper::TileMatch{tile, cell})) return;
            }
}

}  // namespace

TilemapHelper::TileMatch TilemapHelper::FindTileByName(const Tilemap& tilemap, std::string_view tileName) {
    TileMatch first;
    Walk(tilemap, tileName, [&](const TileMatch& m) {
        first = m;
        return false;
    });
    // Still the default (null tile, zero cell) if nothing matched.
    return first;
}

std::vector<TilemapHelper::TileMatch> TilemapHelper::FindTilesByName(const Tilemap& tilemap, std::string_view tileName) {
    std::vector<TileMatch> all;
    Walk(tilemap, tileName, [&](const TileMatch& m) {
        all.push_back(m);
        return true;
    });
    return all;
}

}  // namespace Velmora::Utils
