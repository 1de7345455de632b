#pragma once
// The ease a tween or sequence runs on: a named curve, a plain callback with a context
// pointer (how a designer curve plugs in without allocating), or any callable. Whatever
// it holds is stored once when set; evaluating never allocates.
#include "platform/tween/ease.h"

#include <functional>
#include <utility>

namespace Velmora::Platform {

class EaseCurve {
public:
    using Callback = float (*)(float t, void* context);

    EaseCurve(Ease ease = Ease::OutQuad, float overshoot = DefaultBackOvershoot)
        : _ease(ease), _overshoot(overshoot) {}
    EaseCurve(Callback callback, void* context) : _callback(callback), _context(context) {}
    explicit EaseCurve(std::function<float(float)> function) : _function(std::move(function)) {}

    float Evaluate(float t) const {
        if (_callback) return _callback(t, _context);
        if (_function) return _function(t);
        return EvaluateEase(_ease, t, _overshoot);
    }

    bool IsCustom() const { return _callback || _function; }
    Ease Named() const { return _ease; }
    float Overshoot() const { return _overshoot; }

private:
    Ease _ease = Ease::OutQuad;
    float _overshoot = DefaultBackOvershoot;
    Callback _callback = nullptr;
    void* _context = nullptr;
    std::function<float(float)> _function;
};

}  // namespace Velmora::Platform
