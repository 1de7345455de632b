#pragma once
// The camera the renderer draws through. It looks along its transform's forward (+z) in
// the left-handed world; screen points are pixels from the bottom-left corner, and a
// screen point's z is the distance in front of the camera (along its forward).
#include "platform/math/ray.h"
#include "platform/camera/screen.h"
#include "platform/scene/component.h"

#include <glm/mat4x4.hpp>

namespace Velmora::Platform {

template <typename T>
class Fields;

class Camera final : public Component {
public:
    // Designer fields; the readers live with the registration (platform/assets/engine_components.cpp).
    static void Describe(Fields<Camera>& f);

    bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool ortho) { _orthographic = ortho; }
    float FieldOfView() const { return _fieldOfView; }  // vertical, degrees
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float OrthographicSize() const { return _orthographicSize; }  // half the view height, world units
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    float NearClipPlane() const { return _near; }
    void SetNearClipPlane(float d) { _near = d; }
    float FarClipPlane() const { return _far; }
    void SetFarClipPlane(float d) { _far = d; }

    // Pixel size of the view: read from the screen when one is linked (it must outlive
    // the camera: the game's screen lives as long as the application).
    void SetScreen(const Screen* screen) { _screen = screen; }
    void SetScreenSize(float width, float height);
    Vector2 PixelSize() const;
    float Aspect() const;

    // World to camera space (camera space is left-handed too: +z in front).
    glm::mat4 ViewMatrix() const;
    // Camera space to clip space, depth -1 at the near plane and +1 at the far plane.
    glm::mat4 ProjectionMatrix() const;

    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // From the near plane through the screen point (z ignored).
    Ray ScreenPointToRay(const Vector3& screen) const;

private:
    Vector3 ScreenToCamera(const Vector3& screen) const;

    bool _orthographic = false;
    float _fieldOfView = 60;
    float _orthographicSize = 5;
    float _near = 0.3f;
    float _far = 1000;
    Vector2 _size{1080, 1920};
    const Screen* _screen = nullptr;
};

}  // namespace Velmora::Platform
