/*
 * Converts a pointer position to a world (x, y), with a separate formula for each camera
 * projection.
 */
#include "utils/camera_helper.h"

#include "platform/scene/transform.h"

namespace Velmora::Utils {

using namespace Platform;

Vector2 CameraHelper::GetTouchPoint(const Camera& camera, const Vector2& pointer) {
    if (camera.Orthographic()) {
        const Vector3 w = camera.ScreenToWorldPoint({pointer.x, pointer.y, 0});
        return {w.x, w.y};
    }
    const Vector3 local = camera.GetTransform().LocalPosition();
    const Vector3 w = camera.ScreenToWorldPoint({pointer.x, pointer.y, local.z});
    // With local.y = 5 and w = (2, 3), this gives (-2, 7).
    return {-w.x, 2 * local.y - w.y};
}

}  // namespace Velmora::Utils
