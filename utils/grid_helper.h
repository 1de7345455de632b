#pragma once
#include <span>

#include "platform/math/math.h"
#include "utils/hex_direction.h"
#include "utils/rect_direction.h"

namespace Velmora::Utils {

// Neighbour steps on square grids and on hexagonal grids (cube coordinates, x + y + z = 0).
class GridHelper {
public:
    GridHelper() = delete;

    // Throws std::out_of_range naming the value when `d` is not one of the enumerators.
    static Platform::Vector3Int GetVectorByDirection(RectDirection d);
    static Platform::Vector3Int GetVectorByDirection(HexDirection d);

    static Platform::Vector3Int GetAdjacent(const Platform::Vector3Int& current, RectDirection d);
    static Platform::Vector3Int GetAdjacent(const Platform::Vector3Int& current, HexDirection d);
    // Takes every step in order; no steps leaves the cell where it is.
    static Platform::Vector3Int GetAdjacent(const Platform::Vector3Int& current, std::span<const RectDirection> directions);
    static Platform::Vector3Int GetAdjacent(const Platform::Vector3Int& current, std::span<const HexDirection> directions);
};

}  // namespace Velmora::Utils
