#include "platform/math/math.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Platform::Math {

namespace {
// A turn about one axis. Most rotations the game writes (spins, swings, yaw) turn about one
// or two axes; a turn of exactly +0 is the identity angleAxis would build, bit for bit,
// without its sine and cosine.
Quaternion AxisTurn(float radians, const Vector3& axis) {
    if (radians == 0.0f && !std::signbit(radians)) return Quaternion{1, 0, 0, 0};
    return glm::angleAxis(radians, axis);
}
}  // namespace

Quaternion Euler(const Vector3& degrees) {
    const Vector3 r = degrees * Deg2Rad;
    const Quaternion qx = AxisTurn(r.x, Vector3{1, 0, 0});
    const Quaternion qy = AxisTurn(r.y, Vector3{0, 1, 0});
    const Quaternion qz = AxisTurn(r.z, Vector3{0, 0, 1});
    return qy * qx * qz;
}

static float Wrap360(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

Vector3 EulerAngles(const Quaternion& q) {
    // R = Ry * Rx * Rz; glm matrices are column-major, so R[row][col] == m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float r12 = m[2][1];
    const float sx = std::clamp(-r12, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y;
    float z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const float len = glm::length(axis);
    if (len < Epsilon) return Quaternion{1, 0, 0, 0};
    return glm::angleAxis(degrees * Deg2Rad, axis / len);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    if (glm::length(forward) < Epsilon) return Quaternion{1, 0, 0, 0};
    const Vector3 f = glm::normalize(forward);
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < Epsilon) r = glm::cross(Vector3{0, 0, 1} == f ? Vector3{1, 0, 0} : Vector3{0, 0, 1}, f);
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * Rad2Deg;
}

float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    const Vector3 d = target - current;
    const float len = glm::length(d);
    if (len <= maxDelta || len < Epsilon) return target;
    return current + d / len * maxDelta;
}

float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }

Vector3 Normalized(const Vector3& v) {
    const float len = glm::length(v);
    return len < Epsilon ? Vector3{0, 0, 0} : v / len;
}

}  // namespace Velmora::Platform::Math
