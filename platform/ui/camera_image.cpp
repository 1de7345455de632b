/*
 * Decides whether the picture is drawn, testing the camera for null before asking its state.
 */
#include "platform/ui/camera_image.h"

#include "platform/camera/camera.h"

namespace Velmora::Platform {

bool CameraImage::Shows() const {
    const Platform::Camera* camera = _camera.Get();
    return IsActiveAndEnabled() && camera && camera->IsActiveAndEnabled();
}

}  // namespace Velmora::Platform
