/*
 * Maps a progress t, meant to run from 0 to 1, to an eased value. One switch, EaseValue, holds the
 * formulas: EvaluateEase runs it with an ease chosen at run time, while EaseFunctionOf returns a
 * pointer from a table with one compiled instance per ease, so both give the same curve. The s
 * argument shapes only the Back curves. Table and name list are indexed by the enum's numeric
 * value, so a new or moved ease must be matched in the switch and the names.
 */
#include "platform/tween/ease.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

namespace Velmora::Platform {

namespace {

constexpr float HalfPi = 1.57079632679489661923f;
constexpr float Pi = 3.14159265358979323846f;
constexpr float TwoPi = 6.28318530717958647692f;

float OutBounce(float t) {
    // 7.5625 is 2.75 squared, so neighbouring parabolas meet at height 1: at t = 2/2.75 the second
    // gives 0.25 + 0.75 and the third 0.0625 + 0.9375.
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// Time and value are both reversed, so the start is 1 - OutBounce(1) = 0.
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

// Elastic curves: amplitude 1, period 0.3 (0.45 for in-out), as designers expect them.
float InElastic(float t, float period) {
    // The formula does not reach 0 by itself: at t = 0 the factor is 2^-10, about 0.001, so the
    // end is returned exactly.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // The quarter period shift puts the sine at its extreme when t is 1: u = 0 gives sin(-pi/2) =
    // -1, and the negation makes that 1.
    const float s = period / 4.0f;
    const float u = t - 1.0f;
    return -(std::exp2(10.0f * u) * std::sin((u - s) * TwoPi / period));
}

float OutElastic(float t, float period) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float s = period / 4.0f;
    return std::exp2(-10.0f * t) * std::sin((t - s) * TwoPi / period) + 1.0f;
}

// Inlined into each curve's own function below, where the ease is a constant and the
// switch folds away.
[[gnu::always_inline]] inline float EaseValue(Ease ease, float t, float s) {
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * HalfPi);
    case Ease::OutSine: return std::sin(t * HalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(Pi * t) - 1.0f);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2.0f);
    case Ease::InOutQuad:
        // Both halves must meet at t = 0.5: the first gives 2 * 0.25 = 0.5 and the second -0.5 *
        // (0 - 1) = 0.5.
        if (t < 0.5f) return 2.0f * t * t;
        return -0.5f * ((2.0f * t - 1.0f) * (2.0f * t - 3.0f) - 1.0f);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { const float u = t - 1.0f; return u * u * u + 1.0f; }
    case Ease::InOutCubic: {
        // Doubling t lets each half span one unit: u runs from 0 to 1, then v from -1 to 0. At t =
        // 0.75, v is -0.5 and the result 0.5 * (-0.125 + 2) = 0.9375.
        const float u = 2.0f * t;
        if (u < 1.0f) return 0.5f * u * u * u;
        const float v = u - 2.0f;
        return 0.5f * (v * v * v + 2.0f);
    }
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: { const float u = t - 1.0f; return -(u * u * u * u - 1.0f); }
    case Ease::InOutQuart: {
        const float u = 2.0f * t;
        if (u < 1.0f) return 0.5f * u * u * u * u;
        const float v = u - 2.0f;
        return -0.5f * (v * v * v * v - 2.0f);
    }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: { const float u = t - 1.0f; return u * u * u * u * u + 1.0f; }
    case Ease::InOutQuint: {
        const float u = 2.0f * t;
        if (u < 1.0f) return 0.5f * u * u * u * u * u;
        const float v = u - 2.0f;
        return 0.5f * (v * v * v * v * v + 2.0f);
    }
    case Ease::InExpo: return t <= 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
    case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        if (t < 0.5f) return 0.5f * std::exp2(10.0f * (2.0f * t - 1.0f));
        return 0.5f * (2.0f - std::exp2(-10.0f * (2.0f * t - 1.0f)));
    // With t above 1 the square root gets a negative argument and yields NaN, so the circular
    // curves depend on t staying in range.
    case Ease::InCirc: return -(std::sqrt(1.0f - t * t) - 1.0f);
    case Ease::OutCirc: { const float u = t - 1.0f; return std::sqrt(1.0f - u * u); }
    case Ease::InOutCirc: {
        const float u = 2.0f * t;
        if (u < 1.0f) return -0.5f * (std::sqrt(1.0f - u * u) - 1.0f);
        const float v = u - 2.0f;
        return 0.5f * (std::sqrt(1.0f - v * v) + 1.0f);
    }
    // Results may leave 0 to 1 on purpose of the shape: with s = 2, t = 0.5 gives 0.25 * (1.5 - 2)
    // = -0.125.
    case Ease::InBack: return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack: { const float u = t - 1.0f; return u * u * ((s + 1.0f) * u + s) + 1.0f; }
    case Ease::InOutBack: {
        const float s2 = s * 1.525f;
        const float u = 2.0f * t;
        if (u < 1.0f) return 0.5f * (u * u * ((s2 + 1.0f) * u - s2));
        const float v = u - 2.0f;
        return 0.5f * (v * v * ((s2 + 1.0f) * v + s2) + 2.0f);
    }
    case Ease::InElastic: return InElastic(t, 0.3f);
    case Ease::OutElastic: return OutElastic(t, 0.3f);
    case Ease::InOutElastic:
        if (t < 0.5f) return 0.5f * InElastic(2.0f * t, 0.45f);
        return 0.5f * OutElastic(2.0f * t - 1.0f, 0.45f) + 0.5f;
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
        if (t < 0.5f) return 0.5f * InBounce(2.0f * t);
        return 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    }
    // A value that matches no case comes out linear, the same fallback EaseFunctionOf uses.
    return t;
}

template <Ease E>
float CurveOf(float t, float s) {
    return EaseValue(E, t, s);
}

template <int... I>
constexpr std::array<EaseFunction, sizeof...(I)> CurveTable(std::integer_sequence<int, I...>) {
    return {&CurveOf<static_cast<Ease>(I)>...};
}

// InOutBounce has to stay the highest enumerator; one numbered after it would miss the table and
// come out linear from EaseFunctionOf.
constexpr int CurveCount = static_cast<int>(Ease::InOutBounce) + 1;
constexpr auto Curves = CurveTable(std::make_integer_sequence<int, CurveCount>{});

}  // namespace

float EvaluateEase(Ease ease, float t, float s) { return EaseValue(ease, t, s); }

EaseFunction EaseFunctionOf(Ease ease) {
    const int i = static_cast<int>(ease);
    return i >= 0 && i < CurveCount ? Curves[static_cast<size_t>(i)] : &CurveOf<Ease::Linear>;
}

const char* EaseName(Ease ease) {
    static const char* const names[] = {
        "Linear",
        "InSine", "OutSine", "InOutSine",
        "InQuad", "OutQuad", "InOutQuad",
        "InCubic", "OutCubic", "InOutCubic",
        "InQuart", "OutQuart", "InOutQuart",
        "InQuint", "OutQuint", "InOutQuint",
        "InExpo", "OutExpo", "InOutExpo",
        "InCirc", "OutCirc", "InOutCirc",
        "InBack", "OutBack", "InOutBack",
        "InElastic", "OutElastic", "InOutElastic",
        "InBounce", "OutBounce", "InOutBounce",
    };
    const int i = static_cast<int>(ease);
    return (i >= 0 && i < static_cast<int>(sizeof(names) / sizeof(names[0]))) ? names[i] : "Unknown";
}

}  // namespace Velmora::Platform
