#pragma once
// The named easing curves tweens and sequences run on. t runs 0..1; back and elastic
// curves leave 0..1 on purpose (that is their overshoot).
namespace Velmora::Platform {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr float DefaultBackOvershoot = 1.70158f;

// The eased value of t. `overshoot` only shapes the back curves.
float EvaluateEase(Ease ease, float t, float overshoot = DefaultBackOvershoot);

// One named curve as a plain function, chosen once: a tween that stores it calls it
// straight on every update instead of choosing the curve again.
using EaseFunction = float (*)(float t, float overshoot);
EaseFunction EaseFunctionOf(Ease ease);

// "OutQuad" etc., for diagnostics and designer data.
const char* EaseName(Ease ease);

}  // namespace Velmora::Platform
