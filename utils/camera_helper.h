#pragma once
// The world point a touch lands on, as the game's drag controls read it.
#include "platform/camera/camera.h"
#include "platform/input/finger_input.h"

namespace Velmora::Utils {

class CameraHelper {
public:
    CameraHelper() = delete;

    // Orthographic: the (x, y) of the world point under the pointer. Perspective: with the
    // camera's local position (lx, ly, lz), the world point w under the pointer at depth lz,
    // returned as (-w.x, 2·ly - w.y) — the mirrored reading the touch controls were tuned with.
    static Platform::Vector2 GetTouchPoint(const Platform::Camera& camera, const Platform::Vector2& pointer);
    static Platform::Vector2 GetTouchPoint(const Platform::Camera& camera, const Platform::FingerInput& input) {
        return GetTouchPoint(camera, input.PointerPosition());
    }
};

}  // namespace Velmora::Utils
