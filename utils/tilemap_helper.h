#pragma once
// Finding tiles by name: the walk covers the tile map's cell bounds x fastest, then y,
// then z, so "the first" is the same cell every time.
#include "platform/tilemap/tilemap.h"

#include <string_view>
#include <vector>

namespace Velmora::Utils {

class TilemapHelper {
public:
    TilemapHelper() = delete;

    struct TileMatch {
        const Platform::Tile* tile = nullptr;  // owned by the tile map; valid while the cell holds it
        Platform::Vector3Int cell{0, 0, 0};
    };

    // The first cell whose tile is named exactly `tileName`, or (no tile, (0, 0, 0)).
    static TileMatch FindTileByName(const Platform::Tilemap& tilemap, std::string_view tileName);
    // Every such cell, in walking order.
    static std::vector<TileMatch> FindTilesByName(const Platform::Tilemap& tilemap, std::string_view tileName);
};

}  // namespace Velmora::Utils
