#include "platform/math/math.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Platform::Math {

namespace {
// A turn about one axis. Most rotations the game writes (spins, swings, yaw) turn about one
// or two axes; a turn of exactly +0 is the identity angleAxis would build, bit for bit,
// without its sine and cosine.
bool Turns(float radians) { return !(radians == 0.0f && !std::signbit(radians)); }

Quaternion AxisTurn(float radians, const Vector3& axis) {
    if (!Turns(radians)) return Quaternion{1, 0, 0, 0};
    return glm::angleAxis(radians, axis);
}

// The cosine and sine of half a turn, as angleAxis takes them.
struct HalfTurn {
    float c = 1;
    float s = 0;
};
HalfTurn HalfTurnOf(float radians) {
    const float half = radians * 0.5f;
    return {glm::cos(half), glm::sin(half)};
}

// The written-out products below drop terms that are exactly zero in the full product
// (the zero parts of each one-axis turn); that gives the same bits only while every
// product they keep stays far from zero, so a sine or cosine this small (or a NaN) takes
// the full product.
constexpr float SmallestWrittenOut = 1e-12f;
bool WrittenOut(const HalfTurn& h) { return std::fabs(h.c) >= SmallestWrittenOut && std::fabs(h.s) >= SmallestWrittenOut; }
}  // namespace

Quaternion Euler(const Vector3& degrees) {
    const Vector3 r = degrees * Deg2Rad;
    const bool tx = Turns(r.x);
    const bool ty = Turns(r.y);
    const bool tz = Turns(r.z);
    // One axis (a spin or a swing): the turn itself, +0 in the other parts, which is what
    // the products with the two identities leave.
    if (tx + ty + tz == 1) {
        const HalfTurn h = HalfTurnOf(tx ? r.x : (ty ? r.y : r.z));
        if (WrittenOut(h)) return Quaternion{h.c, tx ? h.s : 0.0f, ty ? h.s : 0.0f, tz ? h.s : 0.0f};
    } else if (tx && ty && tz) {
        const HalfTurn x = HalfTurnOf(r.x);
        const HalfTurn y = HalfTurnOf(r.y);
        const HalfTurn z = HalfTurnOf(r.z);
        if (WrittenOut(x) && WrittenOut(y) && WrittenOut(z)) {
            // (y * x) * z with the zero terms left out, in the order the full product sums.
            const float pw = y.c * x.c;
            const float px = y.c * x.s;
            const float py = y.s * x.c;
            const float pz = -(y.s * x.s);
            return Quaternion{pw * z.c - pz * z.s, px * z.c + py * z.s, py * z.c - px * z.s, pw * z.s + pz * z.c};
        }
    }
    const Quaternion qx = AxisTurn(r.x, Vector3{1, 0, 0});
    const Quaternion qy = AxisTurn(r.y, Vector3{0, 1, 0});
    const Quaternion qz = AxisTurn(r.z, Vector3{0, 0, 1});
    return qy * qx * qz;
}

static float Wrap360(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must read 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

Vector3 EulerAngles(const Quaternion& q) {
    // R = Ry * Rx * Rz; glm matrices are column-major, so R[row][col] == m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float r12 = m[2][1];
    // Rounding can push the element just past 1, where asin gives NaN.
    const float sx = std::clamp(-r12, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y;
    float z;
    // Near a pitch of ±90 degrees yaw and roll turn about the same axis, and only their
    // combination can be recovered: Euler angles (90, 30, 10) read back as about (90, 20, 0).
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
    // Already unit length, as f and r are perpendicular unit vectors.
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped; the cap keeps
    // acos within its domain.
    const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * Rad2Deg;
}

float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    // The result lies in (-180, 180]: from 350 to 10 the remainder is -340, which becomes 20.
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    const Vector3 d = target - current;
    const float len = glm::length(d);
    // Returning the target itself prevents overshoot and lets callers arrive exactly.
    if (len <= maxDelta || len < Epsilon) return target;
    return current + d / len * maxDelta;
}

float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }

Vector3 Normalized(const Vector3& v) {
    const float len = glm::length(v);
    return len < Epsilon ? Vector3{0, 0, 0} : v / len;
}

}  // namespace Velmora::Platform::Math
