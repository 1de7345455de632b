/*
 * Changes the screen's pixel size, refusing zero or negative values before either field is
 * touched, so both stay positive.
 */
#include "platform/camera/screen.h"

#include <stdexcept>
#include <string>

namespace Velmora::Platform {

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("Screen size must be positive, got " + std::to_string(width) + " x " + std::to_string(height));
    _width = width;
    _height = height;
}

}  // namespace Velmora::Platform
