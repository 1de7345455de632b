/*
 * Builds world-space boxes, balls and capsules, and answers whether two of them overlap, how far a
 * point is from one, and where a ray enters it. The factories also fill the axis-aligned bounds
 * that Overlap compares first, so a shape needs correct bounds before it is tested. Past the
 * bounds, two boxes are tried on separating axes, and other pairs compare a squared distance with
 * a squared radius. A capsule is handled throughout as a segment with a radius.
 */
#include "platform/physics/world_shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Velmora::Platform {

namespace {

float SqrDistancePointSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Clamping keeps the nearest point on the segment. With equal ends len2 is 0, so t stays 0 and
    // the result is the distance to a, not a division by zero.
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const Vector3 d = p - (a + ab * t);
    return glm::dot(d, d);
}

// Closest points of two segments (the classic clamped solution).
float SqrDistanceSegmentSegment(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
    const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    if (a <= Math::Epsilon && e <= Math::Epsilon) return glm::dot(r, r);
    if (a <= Math::Epsilon) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= Math::Epsilon) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // Near-parallel segments leave denom close to 0. Then s starts at 0 and the next step
            // finds the t that goes with it.
            s = denom > Math::Epsilon ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // When t falls off the second segment it is pinned to that end and s is solved again,
            // because the earlier s belonged to the unclamped t.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const Vector3 d = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(d, d);
}

float SqrDistanceBoxSegment(const WorldShape& box, const Vector3& a, const Vector3& b) {
    // The distance to a convex solid is convex along a segment: a golden-section search
    // finds its minimum well below any size the game uses.
    constexpr float g = 0.6180339887f;
    float lo = 0, hi = 1;
    // The probes start at 0.382 and 0.618. If f1 is smaller, hi becomes 0.618, the old x1 serves
    // as the new x2 and only 0.236 is measured, so a round costs one distance call.
    float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    float f1 = box.SqrDistanceTo(a + (b - a) * x1), f2 = box.SqrDistanceTo(a + (b - a) * x2);
    // Forty rounds shrink the interval to about 4e-9 of the segment. A probe at 0 already touches
    // the box and nothing can be lower, so the search stops there.
    for (int i = 0; i < 40 && (f1 > 0 && f2 > 0); ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = box.SqrDistanceTo(a + (b - a) * x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = box.SqrDistanceTo(a + (b - a) * x2);
        }
    }
    // The probes close in on the segment's ends without reaching them, so both ends are measured
    // as well.
    return std::min({f1, f2, box.SqrDistanceTo(a), box.SqrDistanceTo(b)});
}

bool BoxBox(const WorldShape& a, const WorldShape& b) {
    const Vector3 t = b.center - a.center;
    // Each box holds the ball of its smallest half extent. Balls that overlap by a clear
    // margin leave no axis that could part the boxes, and the margin dwarfs the rounding
    // of the axis tests below, so they would say the same: chips stacked in a pile touch
    // their neighbours every step and are settled here without fifteen projections.
    const float thinA = std::min({a.half.x, a.half.y, a.half.z}), thinB = std::min({b.half.x, b.half.y, b.half.z});
    // Two boxes whose thinnest half extent is 0.05 give 0.099: centres no further apart than that
    // settle the pair.
    const float inner = 0.99f * (thinA + thinB);
    if (glm::dot(t, t) <= inner * inner) return true;
    // The same for the point halfway between the centres: held by both boxes with a margin
    // of 1 % of each one's thinnest half extent, it is a point they share by more than the
    // axis tests' rounding. Flat chips lying on one another in a pile mostly meet this way.
    const Vector3 halfway = t * 0.5f;
    // Seen from b's centre the same point is -halfway; fabs drops the sign, so one vector serves
    // both boxes.
    bool shared = true;
    for (int i = 0; i < 3; ++i)
        shared = shared && std::fabs(glm::dot(halfway, a.axes[i])) <= a.half[i] - 0.01f * thinA &&
                 std::fabs(glm::dot(halfway, b.axes[i])) <= b.half[i] - 0.01f * thinB;
    if (shared) return true;
    // Separating axes: the 3 + 3 face normals and the 9 edge cross products.
    auto separated = [&](const Vector3& axis) {
        const float len2 = glm::dot(axis, axis);
        if (len2 < 1e-10f) return false;  // parallel edges: covered by the face axes
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += a.half[i] * std::fabs(glm::dot(a.axes[i], axis));
            rb += b.half[i] * std::fabs(glm::dot(b.axes[i], axis));
        }
        // The axis need not have unit length, since its length scales both sides alike. The strict
        // comparison lets boxes that just touch count as overlapping.
        return std::fabs(glm::dot(t, axis)) > ra + rb;
    };
    for (int i = 0; i < 3; ++i)
        if (separated(a.axes[i]) || separated(b.axes[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(glm::cross(a.axes[i], b.axes[j]))) return false;
    return true;
}

// d must have unit length, as the quadratic's leading factor is taken as 1. From 5 away, straight
// at a ball of radius 1: b = -5, cc = 24, disc = 1, t = 4. Without a hit t is left unset.
bool RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r, float& t) {
    const Vector3 m = o - c;
    const float b = glm::dot(m, d);
    const float cc = glm::dot(m, m) - r * r;
    if (cc < 0) return false;  // inside
    const float disc = b * b - cc;
    // With the origin outside, b > 0 means the ray moves away and both roots lie behind it.
    if (disc < 0 || b > 0) return false;
    t = -b - std::sqrt(disc);
    return true;
}

}  // namespace

WorldShape WorldShape::Box(const Vector3& center, const Quaternion& rotation, const Vector3& halfExtents) {
    WorldShape s;
    s.kind = Kind::Box;
    s.center = center;
    // The tests compare against half as a distance from the centre, so a negative extent would
    // make them fail; its sign is dropped.
    s.half = glm::abs(halfExtents);
    s.axes[0] = rotation * Vector3{1, 0, 0};
    s.axes[1] = rotation * Vector3{0, 1, 0};
    s.axes[2] = rotation * Vector3{0, 0, 1};
    Vector3 ext{0, 0, 0};
    // Sums what each box axis reaches along the world axes. Half extents of 1 turned 45 degrees
    // about z reach 0.707 + 0.707 = 1.414 in x and y, and 1 in z.
    for (int i = 0; i < 3; ++i) ext += glm::abs(s.axes[i]) * s.half[i];
    s.aabbMin = center - ext;
    s.aabbMax = center + ext;
    return s;
}

WorldShape WorldShape::Sphere(const Vector3& center, float radius) {
    WorldShape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = std::fabs(radius);
    s.aabbMin = center - Vector3{s.radius};
    s.aabbMax = center + Vector3{s.radius};
    return s;
}

WorldShape WorldShape::Capsule(const Vector3& a, const Vector3& b, float radius) {
    WorldShape s;
    s.kind = Kind::Capsule;
    s.p0 = a;
    s.p1 = b;
    s.center = (a + b) * 0.5f;
    s.radius = std::fabs(radius);
    s.aabbMin = glm::min(a, b) - Vector3{s.radius};
    s.aabbMax = glm::max(a, b) + Vector3{s.radius};
    return s;
}

float WorldShape::SqrDistanceTo(const Vector3& p) const {
    switch (kind) {
        case Kind::Sphere: {
            const float d = std::max(0.0f, glm::length(p - center) - radius);
            return d * d;
        }
        case Kind::Capsule: {
            const float d = std::max(0.0f, std::sqrt(SqrDistancePointSegment(p, p0, p1)) - radius);
            return d * d;
        }
        case Kind::Box: {
            const Vector3 d = p - center;
            float sum = 0;
            for (int i = 0; i < 3; ++i) {
                const float x = glm::dot(d, axes[i]);
                // Only the part beyond a face counts. With half extents of 1, a point at (2, 3, 0)
                // in box axes is out by 1 and 2, which gives 5.
                const float out = std::fabs(x) - half[i];
                if (out > 0) sum += out * out;
            }
            return sum;
        }
    }
    return 0;
}

bool WorldShape::Overlap(const WorldShape& a, const WorldShape& b) {
    for (int i = 0; i < 3; ++i)
        if (a.aabbMax[i] < b.aabbMin[i] || b.aabbMax[i] < a.aabbMin[i]) return false;
    // Swapping leaves only pairs with a.kind <= b.kind to handle below, so the order of the Kind
    // values matters. The swapped call cannot swap again.
    if (a.kind > b.kind) return Overlap(b, a);  // Box < Sphere < Capsule
    // Box leaves the default radius in place, so rr means something only when neither shape is a
    // box.
    const float rr = a.radius + b.radius;
    switch (a.kind) {
        case Kind::Box:
            switch (b.kind) {
                case Kind::Box: return BoxBox(a, b);
                case Kind::Sphere: return a.SqrDistanceTo(b.center) <= b.radius * b.radius;
                case Kind::Capsule: return SqrDistanceBoxSegment(a, b.p0, b.p1) <= b.radius * b.radius;
            }
            break;
        case Kind::Sphere:
            if (b.kind == Kind::Sphere) {
                const Vector3 d = a.center - b.center;
                return glm::dot(d, d) <= rr * rr;
            }
            return SqrDistancePointSegment(a.center, b.p0, b.p1) <= rr * rr;
        case Kind::Capsule: return SqrDistanceSegmentSegment(a.p0, a.p1, b.p0, b.p1) <= rr * rr;
    }
    return false;
}

// The outputs are written only on a hit within maxDistance; on a miss the caller's values stay as
// they were.
bool WorldShape::Raycast(const Vector3& o, const Vector3& d, float maxDistance, float& distance, Vector3& normal) const {
    float t = std::numeric_limits<float>::infinity();
    Vector3 n{0, 0, 0};
    switch (kind) {
        case Kind::Sphere: {
            if (!RaySphere(o, d, center, radius, t)) return false;
            n = Math::Normalized(o + d * t - center);
            break;
        }
        case Kind::Box: {
            const Vector3 rel = o - center;
            float tEnter = -std::numeric_limits<float>::infinity();
            float tExit = std::numeric_limits<float>::infinity();
            int enterAxis = -1;
            float enterSign = 0;
            for (int i = 0; i < 3; ++i) {
                const float oi = glm::dot(rel, axes[i]);
                const float di = glm::dot(d, axes[i]);
                // A ray parallel to this pair of faces stays between them or outside for its whole
                // length, so it either misses or is not limited by this axis.
                if (std::fabs(di) < 1e-12f) {
                    if (std::fabs(oi) > half[i]) return false;
                    continue;
                }
                float t0 = (-half[i] - oi) / di, t1 = (half[i] - oi) / di;
                float sign = -1;  // entering through the -axis face
                if (t0 > t1) {
                    std::swap(t0, t1);
                    sign = 1;
                }
                // The ray is inside once it has entered all three slabs, so the latest entry gives
                // the hit and its face the normal. With half 1, oi = -5 and di = 1, t0 is 4, t1 is
                // 6 and the normal points along -axis.
                if (t0 > tEnter) {
                    tEnter = t0;
                    enterAxis = i;
                    enterSign = sign;
                }
                tExit = std::min(tExit, t1);
                if (tEnter > tExit) return false;
            }
            // A negative tEnter also drops a box that lies wholly behind the origin.
            if (enterAxis < 0 || tEnter < 0) return false;  // parallel to everything, or inside
            t = tEnter;
            n = axes[enterAxis] * enterSign;
            break;
        }
        case Kind::Capsule: {
            // RaySphere refuses only a start inside the one ball it is given. Without this check,
            // a ray starting near one end could report the far cap from within the capsule.
            if (SqrDistancePointSegment(o, p0, p1) < radius * radius) return false;
            const Vector3 axis = p1 - p0;
            const float len = glm::length(axis);
            bool found = false;
            float ts;
            if (RaySphere(o, d, p0, radius, ts) && ts < t) t = ts, n = Math::Normalized(o + d * ts - p0), found = true;
            if (RaySphere(o, d, p1, radius, ts) && ts < t) t = ts, n = Math::Normalized(o + d * ts - p1), found = true;
            if (len > Math::Epsilon) {
                // The side: a ray against the infinite cylinder, kept where it lies between the caps.
                const Vector3 u = axis / len;
                const Vector3 m = o - p0;
                // Removing the part along the axis turns the cylinder test into a ray against a
                // circle.
                const Vector3 dp = d - u * glm::dot(d, u);
                const Vector3 mp = m - u * glm::dot(m, u);
                const float a = glm::dot(dp, dp);
                const float b = glm::dot(mp, dp);
                const float c = glm::dot(mp, mp) - radius * radius;
                const float disc = b * b - a * c;
                // A ray along the axis has a near 0 and can enter only through a cap, so the
                // division is skipped.
                if (a > 1e-12f && disc >= 0) {
                    const float tc = (-b - std::sqrt(disc)) / a;
                    const float along = glm::dot(m + d * tc, u);
                    if (tc >= 0 && along >= 0 && along <= len && tc < t) {
                        t = tc;
                        const Vector3 hp = o + d * tc;
                        n = Math::Normalized(hp - (p0 + u * along));
                        found = true;
                    }
                }
            }
            if (!found) return false;
            break;
        }
    }
    if (t > maxDistance) return false;
    distance = t;
    normal = n;
    return true;
}

}  // namespace Velmora::Platform
