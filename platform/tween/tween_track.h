#pragma once
// What a tween writes: the value kinds a tween can animate, each with its start (read
// when the tween starts), its end and the setter it writes through. Internal to the
// tween system; game code builds tracks through TweenSystem's helpers.
#include "platform/math/color.h"
#include "platform/math/math.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"

#include <functional>
#include <type_traits>
#include <variant>
#include <vector>

namespace Velmora::Platform {

// How a rotation tween reaches its end angles.
enum class RotateMode {
    Shortest,      // never more than 180 degrees per axis
    FullAngle,     // the whole difference: 1440 degrees is four turns
    LocalAxisAdd,  // adds the angles about the object's own axis (always relative)
};

namespace Detail {

inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
inline Color Lerp(const Color& a, const Color& b, float t) { return Color::LerpUnclamped(a, b, t); }
inline float Add(float a, float b) { return a + b; }
inline Vector2 Add(const Vector2& a, const Vector2& b) { return a + b; }
inline Vector3 Add(const Vector3& a, const Vector3& b) { return a + b; }
inline Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline float Scaled(float a, float k) { return a * k; }
inline Vector2 Scaled(const Vector2& a, float k) { return a * k; }
inline Vector3 Scaled(const Vector3& a, float k) { return a * k; }
inline Color Scaled(const Color& a, float k) { return {a.r * k, a.g * k, a.b * k, a.a * k}; }
inline float Sub(float a, float b) { return a - b; }
inline Vector2 Sub(const Vector2& a, const Vector2& b) { return a - b; }
inline Vector3 Sub(const Vector3& a, const Vector3& b) { return a - b; }
inline Color Sub(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }

// A plain value between a start and an end.
// The setter a value tween writes through: floats by value, the rest by reference, so the
// game's setter is stored as given and called straight, with no wrapper in between.
template <typename T>
using ValueSetter = std::conditional_t<std::is_same_v<T, float>, std::function<void(float)>, std::function<void(const T&)>>;

template <typename T>
struct ValueTrack {
    std::function<T()> getter;  // empty when the start was given
    ValueSetter<T> setter;
    T start{};
    T end{};
    T given{};  // the end as given (an offset when relative)

    void Begin(bool relative) {
        if (getter) start = getter();
        end = relative ? Add(start, given) : given;
    }
    void Apply(float eased, int increments) {
        T v = Lerp(start, end, eased);
        if (increments) v = Add(v, Scaled(Sub(end, start), static_cast<float>(increments)));
        setter(v);
    }
};

struct RotationTrack {
    Ref<Transform> transform;
    RotateMode mode = RotateMode::Shortest;
    bool local = false;
    Vector3 given{0, 0, 0};
    Vector3 startEuler{0, 0, 0};
    Vector3 endEuler{0, 0, 0};
    Quaternion startRotation{1, 0, 0, 0};

    void Begin(bool relative);
    void Apply(float eased, int increments);
};

// Straight move with hops on top; the hops follow the eased progress too.
struct JumpTrack {
    Ref<Transform> transform;
    bool local = false;
    Vector3 given{0, 0, 0};
    Vector3 start{0, 0, 0};
    Vector3 end{0, 0, 0};
    float height = 1;
    int hops = 1;

    void Begin(bool relative);
    void Apply(float eased, int increments);
};

// Catmull-Rom through waypoints at constant speed, via an arc-length table.
struct PathTrack {
    Ref<Transform> transform;
    bool local = false;
    int subdivisions = 10;
    std::vector<Vector3> waypoints;  // as given
    std::vector<Vector3> points;     // start, then the waypoints (offset when relative)
    std::vector<float> lengths;      // cumulative length at each subdivision sample
    Vector3 start{0, 0, 0};

    void Begin(bool relative);
    void Apply(float eased, int increments);
    Vector3 Sample(float percent) const;  // 0..1 of the path's length
    Vector3 Evaluate(int segment, float u) const;
    float Length() const { return lengths.empty() ? 0.0f : lengths.back(); }
};

struct NoTrack {
    void Begin(bool) {}
    void Apply(float, int) {}
};

using Track = std::variant<NoTrack, ValueTrack<float>, ValueTrack<Vector2>, ValueTrack<Vector3>, ValueTrack<Color>,
                           RotationTrack, JumpTrack, PathTrack>;

}  // namespace Detail
}  // namespace Velmora::Platform
