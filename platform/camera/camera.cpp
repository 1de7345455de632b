/*
 * Converts between world space, camera space and screen pixels. ScreenToWorldPoint unprojects a
 * pixel at its depth and then applies the transform's pose; WorldToScreenPoint undoes the pose and
 * then projects. Results are computed afresh from the transform, the lens fields and PixelSize, so
 * no cache needs refreshing after a setter.
 */
#include "platform/camera/camera.h"

#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <stdexcept>
#include <string>

namespace Velmora::Platform {

void Camera::SetScreenSize(float width, float height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("Camera '" + GetGameObject().Name() + "': screen size must be positive, got " +
                                    std::to_string(width) + " x " + std::to_string(height));
    _size = {width, height};
}

// A linked screen wins over the size from SetScreenSize, which stays stored and counts again once
// the link is null.
Vector2 Camera::PixelSize() const {
    return _screen ? Vector2{static_cast<float>(_screen->Width()), static_cast<float>(_screen->Height())} : _size;
}

float Camera::Aspect() const {
    const Vector2 s = PixelSize();
    return s.x / s.y;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix() const {
    if (_orthographic) {
        const float h = _orthographicSize, w = h * Aspect();
        return glm::orthoLH_NO(-w, w, -h, h, _near, _far);
    }
    return glm::perspectiveLH_NO(_fieldOfView * Math::Deg2Rad, Aspect(), _near, _far);
}

// Pixel 0 maps to -1 and the full size to +1. In perspective the half height grows with depth: at
// 60 degrees and z = 10 it is tan(30°) * 10, about 5.77, so the top edge lands at y = 5.77.
Vector3 Camera::ScreenToCamera(const Vector3& screen) const {
    const Vector2 size = PixelSize();
    const float nx = 2.0f * screen.x / size.x - 1.0f;
    const float ny = 2.0f * screen.y / size.y - 1.0f;
    if (_orthographic) return {nx * _orthographicSize * Aspect(), ny * _orthographicSize, screen.z};
    const float halfHeight = std::tan(_fieldOfView * 0.5f * Math::Deg2Rad) * screen.z;
    return {nx * halfHeight * Aspect(), ny * halfHeight, screen.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * ScreenToCamera(screen);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Transform& t = GetTransform();
    const Vector3 c = glm::inverse(t.Rotation()) * (world - t.Position());
    const Vector2 size = PixelSize();
    float nx, ny;
    if (_orthographic) {
        nx = c.x / (_orthographicSize * Aspect());
        ny = c.y / _orthographicSize;
    } else {
        const float halfHeight = std::tan(_fieldOfView * 0.5f * Math::Deg2Rad) * c.z;
        // A point in the camera's own plane has no projection, so the centre is returned instead
        // of dividing by zero. Points behind the camera do get through, mirrored, and show it by
        // their negative z.
        if (std::fabs(halfHeight) < 1e-12f) return {size.x * 0.5f, size.y * 0.5f, c.z};
        nx = c.x / (halfHeight * Aspect());
        ny = c.y / halfHeight;
    }
    return {(nx + 1.0f) * 0.5f * size.x, (ny + 1.0f) * 0.5f * size.y, c.z};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    const Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, _near});
    if (_orthographic) return {nearPoint, GetTransform().Forward()};
    const Vector3 farPoint = ScreenToWorldPoint({screen.x, screen.y, _near + 1.0f});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace Velmora::Platform
