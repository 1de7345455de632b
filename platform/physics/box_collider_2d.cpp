/*
 * Casts a ray against a turned box by moving the ray into the box's own axes, where each axis is a
 * slab between two parallel sides. The ray hits if its latest entry comes no later than its
 * earliest exit.
 */
#include "platform/physics/box_collider_2d.h"

#include <cmath>
#include <limits>
#include <utility>

namespace Velmora::Platform {

bool BoxCollider2D::Raycast(const Vector2& origin, const Vector2& dir, float maxDistance, float& distance,
                            Vector2& normal) const {
    const float angle = WorldAngle();
    const Vector2 ax{std::cos(angle), std::sin(angle)}, ay{-ax.y, ax.x};
    const Vector2 half = glm::abs(_size) * WorldScale() * 0.5f;
    const Vector2 rel = origin - WorldCenter();
    const Vector2 o{glm::dot(rel, ax), glm::dot(rel, ay)};
    const Vector2 d{glm::dot(dir, ax), glm::dot(dir, ay)};
    if (std::fabs(o.x) <= half.x && std::fabs(o.y) <= half.y) {
        distance = 0;
        normal = -dir;
        return true;
    }
    float tEnter = -std::numeric_limits<float>::infinity(), tExit = std::numeric_limits<float>::infinity();
    Vector2 n{0, 0};
    for (int i = 0; i < 2; ++i) {
        // A ray parallel to a slab never crosses its sides, so it misses unless it already runs
        // between them.
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) > half[i]) return false;
            continue;
        }
        // From -3 towards +x with half size 1, t0 is 2, t1 is 4 and the normal is -ax.
        float t0 = (-half[i] - o[i]) / d[i], t1 = (half[i] - o[i]) / d[i];
        float sign = -1;
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1;
        }
        if (t0 > tEnter) {
            tEnter = t0;
            n = (i == 0 ? ax : ay) * sign;
        }
        tExit = std::min(tExit, t1);
    }
    if (tEnter > tExit || tEnter < 0 || tEnter > maxDistance) return false;
    distance = tEnter;
    normal = n;
    return true;
}

}  // namespace Velmora::Platform
