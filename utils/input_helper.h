#pragma once
// "What is under the finger?": casts the camera's ray through the pointer (the position
// the finger input last reported) against one layer by number (n mod 32), at any distance.
// The 2D forms look in the flat 2D world, which lies in the z = 0 plane: they take the
// collider under the point where the pointer's ray crosses that plane.
#include "platform/camera/camera.h"
#include "platform/input/finger_input.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/raycast_hit_2d.h"
#include "platform/scene/game_object.h"

namespace Velmora::Utils {

class InputHelper {
public:
    InputHelper() = delete;

    // The hit object, or nullptr; `hit` is cleared on a miss.
    static Platform::GameObject* HitRaycast3D(const Platform::Camera& camera, const Platform::Vector2& pointer, int layer,
                                              Platform::RaycastHit& hit);
    static Platform::GameObject* HitRaycast3D(const Platform::Camera& camera, const Platform::FingerInput& input, int layer,
                                              Platform::RaycastHit& hit) {
        return HitRaycast3D(camera, input.PointerPosition(), layer, hit);
    }
    // The hit object's T, or nullptr (also when it has none).
    template <typename T>
    static T* HitRaycast3D(const Platform::Camera& camera, const Platform::Vector2& pointer, int layer, Platform::RaycastHit& hit) {
        Platform::GameObject* object = HitRaycast3D(camera, pointer, layer, hit);
        return object ? object->GetComponent<T>() : nullptr;
    }
    template <typename T>
    static T* HitRaycast3D(const Platform::Camera& camera, const Platform::FingerInput& input, int layer, Platform::RaycastHit& hit) {
        return HitRaycast3D<T>(camera, input.PointerPosition(), layer, hit);
    }

    static Platform::GameObject* HitRaycast2D(const Platform::Camera& camera, const Platform::Vector2& pointer, int layer,
                                              Platform::RaycastHit2D& hit);
    static Platform::GameObject* HitRaycast2D(const Platform::Camera& camera, const Platform::FingerInput& input, int layer,
                                              Platform::RaycastHit2D& hit) {
        return HitRaycast2D(camera, input.PointerPosition(), layer, hit);
    }
    template <typename T>
    static T* HitRaycast2D(const Platform::Camera& camera, const Platform::Vector2& pointer, int layer, Platform::RaycastHit2D& hit) {
        Platform::GameObject* object = HitRaycast2D(camera, pointer, layer, hit);
        return object ? object->GetComponent<T>() : nullptr;
    }
    template <typename T>
    static T* HitRaycast2D(const Platform::Camera& camera, const Platform::FingerInput& input, int layer, Platform::RaycastHit2D& hit) {
        return HitRaycast2D<T>(camera, input.PointerPosition(), layer, hit);
    }
};

}  // namespace Velmora::Utils
