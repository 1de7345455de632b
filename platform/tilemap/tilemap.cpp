/*
 * Tiles sit in a hash map beside a box that only Grow widens, called by SetTile for each placed
 * tile and by CompressBounds for each cell still held.
 */
#include "platform/tilemap/tilemap.h"

namespace Velmora::Platform {

void Tilemap::Grow(const Vector3Int& cell) {
    // Equal corners mean an empty box, which the first cell replaces; merging would drag the
    // origin in. A first cell (5,5,0) gives (5,5,0) to (6,6,1).
    if (_min == _max) {
        _min = cell;
        _max = cell + Vector3Int{1, 1, 1};
        return;
    }
    _min = glm::min(_min, cell);
    _max = glm::max(_max, cell + Vector3Int{1, 1, 1});
}

void Tilemap::SetTile(const Vector3Int& cell, std::shared_ptr<const Tile> tile) {
    if (!tile) {
        _cells.erase(cell);
        return;
    }
    _cells[cell] = std::move(tile);
    Grow(cell);
}

const Tile* Tilemap::GetTile(const Vector3Int& cell) const {
    const auto it = _cells.find(cell);
    return it == _cells.end() ? nullptr : it->second.get();
}

void Tilemap::CompressBounds() {
    _min = _max = Vector3Int{0, 0, 0};
    for (const auto& [cell, tile] : _cells) Grow(cell);
}

}  // namespace Velmora::Platform
