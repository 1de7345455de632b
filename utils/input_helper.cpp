/*
 * Finds the object under a pointer by casting the camera's ray against one layer, directly in 3D
 * or, in 2D, by first projecting the ray onto the z = 0 plane.
 */
#include "utils/input_helper.h"

#include "platform/physics/collider.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_2d.h"
#include "utils/ray_helper.h"

#include <cmath>

namespace Velmora::Utils {

using namespace Platform;

GameObject* InputHelper::HitRaycast3D(const Camera& camera, const Vector2& pointer, int layer, RaycastHit& hit) {
    hit = {};
    const Ray ray = camera.ScreenPointToRay({pointer.x, pointer.y, 0});
    // A hit without a collider counts as a miss, since the object is reached through the collider.
    if (!Physics::Raycast(ray, hit, Physics::Infinity, RayHelper::SingleLayer(layer)) || !hit.collider) {
        hit = {};
        return nullptr;
    }
    return &hit.collider->GetGameObject();
}

GameObject* InputHelper::HitRaycast2D(const Camera& camera, const Vector2& pointer, int layer, RaycastHit2D& hit) {
    const Ray ray = camera.ScreenPointToRay({pointer.x, pointer.y, 0});
    Vector3 onPlane = ray.origin;
    // An origin at z = -10 with direction z 0.5 gives distance 20. A ray parallel to the plane
    // would divide by zero, so it keeps the origin's (x, y).
    if (std::fabs(ray.direction.z) > Math::Epsilon) onPlane = ray.GetPoint(-ray.origin.z / ray.direction.z);
    // A cast of no length from that point finds the collider the point lies in.
    hit = Physics2D::Raycast({onPlane.x, onPlane.y}, {1, 0}, 0, RayHelper::SingleLayer(layer));
    return hit ? &hit.collider->GetGameObject() : nullptr;
}

}  // namespace Velmora::Utils
