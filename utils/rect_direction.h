#pragma once

namespace Velmora::Utils {

// The four neighbours of a square grid cell, clockwise from the right (y grows upwards).
enum class RectDirection { Right = 0, Down = 1, Left = 2, Up = 3 };

}  // namespace Velmora::Utils
