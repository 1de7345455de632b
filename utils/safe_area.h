#pragma once
// Fits its object's rectangle to the device's safe area (notches, rounded corners),
// in fractions of the screen, whenever the safe area, screen size or orientation change.
#include "platform/camera/rect.h"
#include "platform/camera/screen.h"
#include "platform/scene/component.h"

namespace Velmora::Utils {

class SafeArea final : public Platform::Component {
public:
    void SetScreen(const Platform::Screen* screen) { _screen = screen; }
    void Refresh();

private:
    const Platform::Screen* _screen = nullptr;  // the front end's screen; outlives every scene
    Platform::Rect _lastSafeArea{};
    int _lastWidth = 0;
    int _lastHeight = 0;
    Platform::ScreenOrientation _lastOrientation{};
    bool _applied = false;
};

}  // namespace Velmora::Utils
