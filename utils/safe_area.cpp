/*
 * Converts the screen's safe area from pixels to anchor fractions, remembering the last inputs so
 * that repeated calls with nothing changed stop early.
 */
#include "utils/safe_area.h"

#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"

namespace Velmora::Utils {

void SafeArea::Refresh() {
    // Zero sizes must stop here because both are divisors below.
    if (!_screen || _screen->Width() <= 0 || _screen->Height() <= 0) return;
    const Platform::Rect area = _screen->SafeArea();
    if (_applied && area == _lastSafeArea && _screen->Width() == _lastWidth && _screen->Height() == _lastHeight &&
        _screen->Orientation() == _lastOrientation)
        return;
    _applied = true;
    _lastSafeArea = area;
    _lastWidth = _screen->Width();
    _lastHeight = _screen->Height();
    _lastOrientation = _screen->Orientation();
    auto* rect = GetComponent<Platform::RectTransform>();
    if (!rect) return;
    const float w = static_cast<float>(_lastWidth), h = static_cast<float>(_lastHeight);
    // On a screen 1000 wide, an area with x 50 and width 900 gives x anchors 0.05 and 0.95.
    rect->SetAnchorMin({area.x / w, area.y / h});
    rect->SetAnchorMax({(area.x + area.width) / w, (area.y + area.height) / h});
}

}  // namespace Velmora::Utils
