#pragma once
// A designer-drawn curve: keyframes joined by cubic Hermite segments. Tweens and the
// race use it as a pace or ease curve (time in, value out). Before the first key and
// after the last it holds the end value; one key makes it constant; no keys reads 0.
#include <vector>

namespace Velmora::Platform {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving the key

    constexpr bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Leaves and arrives flat: slow at both ends, fastest in the middle.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // The same value over [t0, t1].
    static AnimationCurve Constant(float t0, float t1, float value);

    float Evaluate(float t) const;

    // Keeps the keys in time order; a key at an existing time replaces it. Returns its index.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
    const std::vector<Keyframe>& Keys() const { return _keys; }
    int Length() const { return static_cast<int>(_keys.size()); }

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> _keys;  // sorted by time
};

}  // namespace Velmora::Platform
