#pragma once
#include "platform/math/math.h"

namespace Velmora::Utils {

// Small conveniences for flattening and projecting positions (mostly onto the track's
// ground plane) and for rotating offsets.
class VectorHelper {
public:
    VectorHelper() = delete;

    static Platform::Vector3 zero_one_one() { return {0, 1, 1}; }
    static Platform::Vector3 one_zero_one() { return {1, 0, 1}; }
    static Platform::Vector3 one_one_zero() { return {1, 1, 0}; }
    static Platform::Vector3 zero_zero_one() { return {0, 0, 1}; }
    static Platform::Vector3 one_zero_zero() { return {1, 0, 0}; }
    static Platform::Vector3 zero_one_zero() { return {0, 1, 0}; }

    // Component-wise products with the masks above (so a NaN or infinity in a dropped
    // component stays visible as NaN instead of being silently zeroed).
    static Platform::Vector3 ScaleWithZeroOneOne(const Platform::Vector3& v);
    static Platform::Vector3 ScaleWithOneZeroOne(const Platform::Vector3& v);
    static Platform::Vector3 ScaleWithOneOneZero(const Platform::Vector3& v);
    static Platform::Vector3 ScaleWithZeroZeroOne(const Platform::Vector3& v);
    static Platform::Vector3 ScaleWithOneZeroZero(const Platform::Vector3& v);
    static Platform::Vector3 ScaleWithZeroOneZero(const Platform::Vector3& v);

    static Platform::Vector2 XY(const Platform::Vector3& v) { return {v.x, v.y}; }
    static Platform::Vector2 XZ(const Platform::Vector3& v) { return {v.x, v.z}; }
    static Platform::Vector2 YZ(const Platform::Vector3& v) { return {v.y, v.z}; }
    // Lifts a ground-plane point back into the world: (x, 0, y).
    static Platform::Vector3 XZ(const Platform::Vector2& v) { return {v.x, 0, v.y}; }
    // (0, x, y).
    static Platform::Vector3 YX(const Platform::Vector2& v) { return {0, v.x, v.y}; }

    // `v` turned by `angle` degrees about `axis` (any length; a zero axis leaves v as is).
    static Platform::Vector3 Rotate(const Platform::Vector3& v, const Platform::Vector3& axis, float angle);

    // Bounds inclusive in every component.
    static bool IsInRange(const Platform::Vector3& v, const Platform::Vector3& min, const Platform::Vector3& max);
    static bool IsInRange(const Platform::Vector2& v, const Platform::Vector2& min, const Platform::Vector2& max);
};

}  // namespace Velmora::Utils
