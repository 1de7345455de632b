/*
 * Turns eased progress into rotations, jump arcs and path positions on a transform, in local or
 * world space. Begin captures the transform's pose and derives the end values or path table from
 * it, so it has to run before Apply. Apply computes from that captured state rather than the
 * current pose, so steps don't accumulate error and can come in any order. Both do nothing once
 * the transform is gone.
 */
#include "platform/tween/tween_track.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Platform::Detail {

static Quaternion ReadRotation(const Transform& t, bool local) { return local ? t.LocalRotation() : t.Rotation(); }
static void WriteRotation(Transform& t, bool local, const Quaternion& q) {
    if (local)
        t.SetLocalRotation(q);
    else
        t.SetRotation(q);
}
static Vector3 ReadPosition(const Transform& t, bool local) { return local ? t.LocalPosition() : t.Position(); }
static void WritePosition(Transform& t, bool local, const Vector3& p) {
    if (local)
        t.SetLocalPosition(p);
    else
        t.SetPosition(p);
}

void RotationTrack::Begin(bool relative) {
    Transform* t = transform.Get();
    if (!t) return;
    startRotation = ReadRotation(*t, local);
    startEuler = Math::EulerAngles(startRotation);
    switch (mode) {
    case RotateMode::Shortest: {
        const Vector3 target = relative ? startEuler + given : given;
        // Adds the wrapped difference per axis, so a start of 350 with a target of 10 ends at 370,
        // a 20 degree turn instead of -340.
        for (int i = 0; i < 3; ++i) endEuler[i] = startEuler[i] + Math::DeltaAngle(startEuler[i], target[i]);
        break;
    }
    // Left unwrapped, so 0 to 720 makes two full turns.
    case RotateMode::FullAngle: endEuler = relative ? startEuler + given : given; break;
    case RotateMode::LocalAxisAdd: endEuler = startEuler + given; break;
    }
}

void RotationTrack::Apply(float eased, int increments) {
    Transform* t = transform.Get();
    if (!t) return;
    // Completed increments extend the motion past its end: eased 0.25 after two of them gives k =
    // 2.25.
    const float k = eased + static_cast<float>(increments);
    if (mode == RotateMode::LocalAxisAdd) {
        // The length of `given` is the angle and its direction the axis; multiplying on the right
        // turns about the object's own axis.
        const float angle = glm::length(given);
        WriteRotation(*t, local, startRotation * Math::AngleAxis(angle * k, given));
        return;
    }
    // Blending Euler angles rather than quaternions keeps turns beyond 180 degrees.
    WriteRotation(*t, local, Math::Euler(startEuler + (endEuler - startEuler) * k));
}

void JumpTrack::Begin(bool relative) {
    Transform* t = transform.Get();
    if (!t) return;
    start = ReadPosition(*t, local);
    end = relative ? start + given : given;
}

void JumpTrack::Apply(float eased, int increments) {
    Transform* t = transform.Get();
    if (!t) return;
    const float k = eased + static_cast<float>(increments);
    Vector3 p = start + (end - start) * k;
    // Each hop rises with out-quadratic and falls as its mirror: 4u(1 - u), peaking at u = 1/2.
    const float h = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(hops);
    // The fraction within the current hop: with 2 hops, eased 0.75 gives h = 1.5 and u = 0.5, the
    // second peak.
    float u = h - std::floor(h);
    if (eased >= 1.0f) u = 0.0f;
    p.y += height * 4.0f * u * (1.0f - u);
    WritePosition(*t, local, p);
}

// Catmull-Rom curve from points[segment] at u = 0 to the next point at u = 1; `segment` must be at
// most points.size() - 2.
Vector3 PathTrack::Evaluate(int segment, float u) const {
    const int n = static_cast<int>(points.size());
    const Vector3& p1 = points[segment];
    const Vector3& p2 = points[segment + 1];
    // The end tangents mirror the neighbouring point.
    const Vector3 p0 = segment > 0 ? points[segment - 1] : p1 * 2.0f - p2;
    const Vector3 p3 = segment + 2 < n ? points[segment + 2] : p2 * 2.0f - p1;
    const float u2 = u * u;
    const float u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

void PathTrack::Begin(bool relative) {
    Transform* t = transform.Get();
    if (!t) return;
    start = ReadPosition(*t, local);
    points.clear();
    points.push_back(start);
    // Relative waypoints are all offsets from the start, not from one another.
    for (const Vector3& w : waypoints) points.push_back(relative ? start + w : w);
    lengths.clear();
    lengths.push_back(0.0f);
    const int segments = static_cast<int>(points.size()) - 1;
    Vector3 previous = start;
    for (int s = 0; s < segments; ++s)
        for (int i = 1; i <= subdivisions; ++i) {
            const Vector3 p = Evaluate(s, static_cast<float>(i) / static_cast<float>(subdivisions));
            // Running arc length; entry s * subdivisions + i belongs to segment s at u = i /
            // subdivisions, which Sample inverts.
            lengths.push_back(lengths.back() + glm::length(p - previous));
            previous = p;
        }
}

Vector3 PathTrack::Sample(float percent) const {
    if (points.size() < 2) return points.empty() ? start : points.front();
    const float total = Length();
    // A path without length would give no usable distance to look up.
    if (total <= 0.0f) return points.back();
    if (percent <= 0.0f) return points.front();
    if (percent >= 1.0f) return points.back();
    const float distance = percent * total;
    // Finds the first entry beyond `distance`; the one before it opens the step that contains it.
    const auto it = std::upper_bound(lengths.begin(), lengths.end(), distance);
    const int sample = std::clamp(static_cast<int>(it - lengths.begin()) - 1, 0, static_cast<int>(lengths.size()) - 2);
    const float span = lengths[sample + 1] - lengths[sample];
    const float within = span > 0.0f ? (distance - lengths[sample]) / span : 0.0f;
    // With 10 subdivisions, sample 13 and within 0.5 give 1.35: segment 1 at u = 0.35.
    const float param = (static_cast<float>(sample) + within) / static_cast<float>(subdivisions);
    const int segment = std::min(static_cast<int>(param), static_cast<int>(points.size()) - 2);
    return Evaluate(segment, param - static_cast<float>(segment));
}

// Increments are ignored, so each pass retraces the same path.
void PathTrack::Apply(float eased, int /*increments*/) {
    Transform* t = transform.Get();
    if (!t) return;
    WritePosition(*t, local, Sample(eased));
}

}  // namespace Velmora::Platform::Detail
