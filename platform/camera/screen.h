#pragma once
// The device screen as the game sees it: size in pixels, dpi (0 when unknown), the safe
// area and the orientation. Front ends set it from the window or device; tests set it
// directly. One per running game; cameras, the UI and finger input read it.
#include "platform/camera/rect.h"

namespace Velmora::Platform {

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };

class Screen {
public:
    Screen() = default;
    Screen(int width, int height, float dpi = 0) {
        SetSize(width, height);
        SetDpi(dpi);
    }

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Until a safe area is set explicitly it follows the whole screen.
    void SetSize(int width, int height);

    float Dpi() const { return _dpi; }
    void SetDpi(float dpi) { _dpi = dpi < 0 ? 0 : dpi; }

    Rect SafeArea() const { return _safeAreaSet ? _safeArea : Rect{0, 0, static_cast<float>(_width), static_cast<float>(_height)}; }
    void SetSafeArea(const Rect& area) {
        _safeArea = area;
        _safeAreaSet = true;
    }
    void ResetSafeArea() { _safeAreaSet = false; }

    ScreenOrientation Orientation() const { return _orientation; }
    void SetOrientation(ScreenOrientation o) { _orientation = o; }

private:
    int _width = 1080;
    int _height = 1920;
    float _dpi = 0;
    Rect _safeArea;
    bool _safeAreaSet = false;
    ScreenOrientation _orientation = ScreenOrientation::Portrait;
};

}  // namespace Velmora::Platform
