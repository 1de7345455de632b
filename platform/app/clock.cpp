#include "platform/app/clock.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Platform {

void Clock::BeginFrame(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    ++_frameCount;
    _unscaledDelta = realDelta;
    _unscaledTime += realDelta;
    _delta = realDelta * _timeScale;
    _time += _delta;
    _accumulator = std::min(_accumulator + _delta, MaxCatchUp + FixedStep);
}

int Clock::TakeFixedSteps() {
    // A tiny tolerance keeps 0.02 + 0.02 + ... from losing a step to rounding.
    const double eps = 1e-9;
    int steps = static_cast<int>(std::floor((_accumulator + eps) / FixedStep));
    steps = std::min(steps, static_cast<int>(std::lround(MaxCatchUp / FixedStep)));
    _accumulator = std::max(0.0, _accumulator - steps * FixedStep);
    return steps;
}

void Clock::BeginFixedStep() {
    _inFixedStep = true;
    _fixedTime += FixedStep;
}

}  // namespace Velmora::Platform
