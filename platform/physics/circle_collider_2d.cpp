/*
 * Tests a ray against a scaled circle by solving the quadratic for its nearer crossing; dir must
 * have unit length, as the factor of the squared term is taken as 1.
 */
#include "platform/physics/circle_collider_2d.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Platform {

bool CircleCollider2D::Raycast(const Vector2& origin, const Vector2& dir, float maxDistance, float& distance,
                               Vector2& normal) const {
    const Vector2 s = WorldScale();
    const float r = std::fabs(_radius) * std::max(s.x, s.y);
    const Vector2 m = origin - WorldCenter();
    const float c = glm::dot(m, m) - r * r;
    if (c <= 0) {
        distance = 0;
        normal = -dir;
        return true;
    }
    const float b = glm::dot(m, dir);
    const float disc = b * b - c;
    // From outside, b above 0 means the ray moves away from the centre.
    if (b > 0 || disc < 0) return false;
    const float t = -b - std::sqrt(disc);
    if (t > maxDistance) return false;
    distance = t;
    normal = glm::normalize(m + dir * t);
    return true;
}

}  // namespace Velmora::Platform
