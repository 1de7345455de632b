#pragma once
// A collider's shape placed in world space, with the exact overlap and ray tests the
// trigger pass and the ray casts use. Built from a collider once per step (or per
// query), so the tests themselves never touch the scene.
#include "platform/math/math.h"

namespace Velmora::Platform {

struct WorldShape {
    enum class Kind : uint8_t { Box, Sphere, Capsule };

    Kind kind = Kind::Box;
    Vector3 center{0, 0, 0};
    Vector3 axes[3]{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // box: its unit local axes in world space
    Vector3 half{0.5f, 0.5f, 0.5f};                     // box: half extents along those axes
    float radius = 0.5f;                                // sphere, capsule
    Vector3 p0{0, 0, 0}, p1{0, 0, 0};                   // capsule: its segment's ends
    Vector3 aabbMin{0, 0, 0}, aabbMax{0, 0, 0};

    static WorldShape Box(const Vector3& center, const Quaternion& rotation, const Vector3& halfExtents);
    static WorldShape Sphere(const Vector3& center, float radius);
    static WorldShape Capsule(const Vector3& a, const Vector3& b, float radius);

    // True when the two solids share a point (touching counts).
    static bool Overlap(const WorldShape& a, const WorldShape& b);
    // The first entry point along a unit-direction ray within maxDistance. A ray that
    // starts inside the solid does not hit it.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                 Vector3& normal) const;

    // Squared distance from a point to the solid (0 inside).
    float SqrDistanceTo(const Vector3& p) const;
};

}  // namespace Velmora::Platform
