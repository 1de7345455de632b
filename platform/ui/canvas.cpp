/*
 * Blends the width and height ratios in log space, so doubled width with unchanged height at match
 * 0.5 gives about 1.41.
 */
#include "platform/ui/canvas.h"

#include "platform/camera/screen.h"

#include <cmath>

namespace Velmora::Platform {

float Canvas::ScaleFactor(const Screen& screen) const {
    if (_referenceResolution.x <= 0 || _referenceResolution.y <= 0) return 1;
    const float w = std::log2(static_cast<float>(screen.Width()) / _referenceResolution.x);
    const float h = std::log2(static_cast<float>(screen.Height()) / _referenceResolution.y);
    return std::exp2(w + (h - w) * _match);
}

}  // namespace Velmora::Platform
