#include "platform/app/clock.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Platform {

void Clock::BeginFrame(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    ++_frameCount;
    _unscaledDelta = realDelta;
    _unscaledTime += realDelta;
    // A long hitch slows game time instead of jumping it: scaled time advances at most
    // a third of a second per frame. Real time is never clamped.
    _delta = std::min(realDelta, MaxCatchUp) * _timeScale;
    _time += _delta;
    _accumulator += _delta;
}

int Clock::TakeFixedSteps() {
    // A tiny tolerance keeps 0.02 + 0.02 + ... from losing a step to rounding.
    const double eps = 1e-9;
    const int steps = static_cast<int>(std::floor((_accumulator + eps) / FixedStep));
    _accumulator = std::max(0.0, _accumulator - steps * FixedStep);
    return steps;
}

void Clock::BeginFixedStep() {
    _inFixedStep = true;
    _fixedTime += FixedStep;
}

}  // namespace Velmora::Platform
