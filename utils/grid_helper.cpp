/*
 * Turns grid directions into integer steps and adds them to cells. Both direction types go through
 * one bounds-checked table lookup, which the single-step and multi-step forms share, so a bad
 * value throws the same way from each.
 */
#include "utils/grid_helper.h"

#include <array>
#include <stdexcept>
#include <string>

namespace Velmora::Utils {

using Platform::Vector3Int;

namespace {

// Indexed by the enumerator's value.
const std::array<Vector3Int, 4> RectVectors{{{1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, {0, 1, 0}}};
// Each row sums to zero, so a step from a valid cube cell lands on another valid one. Rows must
// stay in the enumerators' order.
const std::array<Vector3Int, 6> HexVectors{{{1, 0, -1}, {1, -1, 0}, {0, -1, 1}, {-1, 0, 1}, {-1, 1, 0}, {0, 1, -1}}};

template <std::size_t N>
Vector3Int Lookup(const std::array<Vector3Int, N>& table, int value, const char* typeName) {
    // An enum can hold a value cast from any integer, so the range is checked against the table's
    // own size: 4 is rejected for RectVectors but accepted for HexVectors.
    if (value < 0 || static_cast<std::size_t>(value) >= N)
        throw std::out_of_range(std::string("GridHelper::GetVectorByDirection: ") + typeName + " value " +
                                std::to_string(value) + " is not a direction (0.." + std::to_string(N - 1) + ")");
    return table[static_cast<std::size_t>(value)];
}

}  // namespace

Vector3Int GridHelper::GetVectorByDirection(RectDirection d) {
    return Lookup(RectVectors, static_cast<int>(d), "RectDirection");
}

Vector3Int GridHelper::GetVectorByDirection(HexDirection d) {
    return Lookup(HexVectors, static_cast<int>(d), "HexDirection");
}

Vector3Int GridHelper::GetAdjacent(const Vector3Int& current, RectDirection d) {
    return current + GetVectorByDirection(d);
}

Vector3Int GridHelper::GetAdjacent(const Vector3Int& current, HexDirection d) {
    return current + GetVectorByDirection(d);
}

Vector3Int GridHelper::GetAdjacent(const Vector3Int& current, std::span<const RectDirection> directions) {
    Vector3Int cell = current;
    for (RectDirection d : directions) cell += GetVectorByDirection(d);
    return cell;
}

// TopRight then BottomLeft adds (1, 0, -1) and (-1, 0, 1), which returns to the starting cell.
Vector3Int GridHelper::GetAdjacent(const Vector3Int& current, std::span<const HexDirection> directions) {
    Vector3Int cell = current;
    for (HexDirection d : directions) cell += GetVectorByDirection(d);
    return cell;
}

}  // namespace Velmora::Utils
