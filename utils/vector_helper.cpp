/*
 * Stateless vector arithmetic: masking by component-wise product, rotation through a quaternion,
 * and inclusive range tests.
 */
#include "utils/vector_helper.h"

namespace Velmora::Utils {

using Platform::Vector2;
using Platform::Vector3;

// A 1 in the mask keeps a component and a 0 drops it: (3, 4, 5) becomes (0, 4, 5).
Vector3 VectorHelper::ScaleWithZeroOneOne(const Vector3& v) { return v * zero_one_one(); }
Vector3 VectorHelper::ScaleWithOneZeroOne(const Vector3& v) { return v * one_zero_one(); }
Vector3 VectorHelper::ScaleWithOneOneZero(const Vector3& v) { return v * one_one_zero(); }
Vector3 VectorHelper::ScaleWithZeroZeroOne(const Vector3& v) { return v * zero_zero_one(); }
Vector3 VectorHelper::ScaleWithOneZeroZero(const Vector3& v) { return v * one_zero_zero(); }
Vector3 VectorHelper::ScaleWithZeroOneZero(const Vector3& v) { return v * zero_one_zero(); }

Vector3 VectorHelper::Rotate(const Vector3& v, const Vector3& axis, float angle) {
    return Platform::Math::AngleAxis(angle, axis) * v;
}

bool VectorHelper::IsInRange(const Vector3& v, const Vector3& min, const Vector3& max) {
    // Each component must pass both tests, so a NaN in any of them, or a min above its max, gives
    // false.
    return min.x <= v.x && v.x <= max.x && min.y <= v.y && v.y <= max.y && min.z <= v.z && v.z <= max.z;
}

bool VectorHelper::IsInRange(const Vector2& v, const Vector2& min, const Vector2& max) {
    return min.x <= v.x && v.x <= max.x && min.y <= v.y && v.y <= max.y;
}

}  // namespace Velmora::Utils
