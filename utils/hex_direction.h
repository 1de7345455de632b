#pragma once

namespace Velmora::Utils {

// The six neighbours of a hexagonal cell in cube coordinates, clockwise from the top right.
enum class HexDirection { TopRight = 0, Right = 1, BottomRight = 2, BottomLeft = 3, Left = 4, TopLeft = 5 };

}  // namespace Velmora::Utils
