#pragma once
// A grid of cells holding shared tiles. The cell bounds are the smallest box around
// every cell ever set, max exclusive (as designers think of "size"); clearing cells does
// not shrink them until CompressBounds. Walks over the bounds go x fastest, then y, then z.
#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/tilemap/tile.h"

#include <memory>
#include <unordered_map>

namespace Velmora::Platform {

template <typename T>
class Fields;

class Tilemap final : public Component {
public:
    // Designer fields; the readers live with the registration (platform/assets/engine_components.cpp).
    static void Describe(Fields<Tilemap>& f);

    // nullptr clears the cell.
    void SetTile(const Vector3Int& cell, std::shared_ptr<const Tile> tile);
    const Tile* GetTile(const Vector3Int& cell) const;
    bool HasTile(const Vector3Int& cell) const { return GetTile(cell) != nullptr; }

    const Vector3Int& CellBoundsMin() const { return _min; }
    const Vector3Int& CellBoundsMax() const { return _max; }  // exclusive
    void CompressBounds();
    int TileCount() const { return static_cast<int>(_cells.size()); }

private:
    // Designers list cells; reading them goes through SetTile so the bounds grow.
    friend class Fields<Tilemap>;

    struct CellHash {
        size_t operator()(const Vector3Int& c) const {
            return (static_cast<size_t>(c.x) * 73856093u) ^ (static_cast<size_t>(c.y) * 19349663u) ^
                   (static_cast<size_t>(c.z) * 83492791u);
        }
    };
    void Grow(const Vector3Int& cell);

    std::unordered_map<Vector3Int, std::shared_ptr<const Tile>, CellHash> _cells;
    Vector3Int _min{0, 0, 0};
    Vector3Int _max{0, 0, 0};
};

}  // namespace Velmora::Platform
