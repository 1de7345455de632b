#pragma once
// Vector, quaternion and scalar helpers shared by every facility. The world is
// left-handed (right +x, up +y, forward +z); Euler angles are degrees applied Z, X, Y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace Velmora::Platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector3Int = glm::ivec3;
using Vector2Int = glm::ivec2;
using Quaternion = glm::quat;

namespace Math {

constexpr float Pi = 3.14159265358979323846f;
constexpr float Deg2Rad = Pi / 180.0f;
constexpr float Rad2Deg = 180.0f / Pi;
constexpr float Epsilon = 1e-6f;

inline const Vector3 Forward{0, 0, 1};
inline const Vector3 Up{0, 1, 0};
inline const Vector3 Right{1, 0, 0};

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline bool Approximately(float a, float b, float eps = 1e-5f) { return std::fabs(a - b) <= eps; }

// Rounds to the nearest integer, sending halves to the even neighbour.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

// The rotation that applies Z, then X, then Y (degrees).
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
// Euler degrees of a rotation, each in [0, 360).
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// A rotation whose forward (+z) looks along `forward` with `up` as close to up as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up);
// The angle in degrees between two rotations.
float Angle(const Quaternion& a, const Quaternion& b);
// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float from, float to);

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
float Distance(const Vector3& a, const Vector3& b);
Vector3 Normalized(const Vector3& v);  // zero stays zero

}  // namespace Math
}  // namespace Velmora::Platform
