#pragma once
// A live picture on the UI: what a camera sees, drawn into the element's rect every frame
// over the elements beneath it (a preview window onto a part of the 3D scene). With no
// camera, or one that is off, it draws nothing and blocks no touches.
#include "platform/camera/camera.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace Velmora::Platform {

template <typename T>
class Fields;

class CameraImage final : public Component {
public:
    // Designer fields; the readers live with the registration (platform/assets/engine_components.cpp).
    static void Describe(Fields<CameraImage>& f);

    Platform::Camera* Camera() const { return _camera.Get(); }
    void SetCamera(Platform::Camera* camera) { _camera = camera; }
    // The camera is set, on and in an active object: the renderer draws its view.
    bool Shows() const;

private:
    Ref<Platform::Camera> _camera;
};

}  // namespace Velmora::Platform
