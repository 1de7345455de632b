#pragma once
// Drives a standalone tween system with fixed frames and keeps the simulated time, so
// tests can stamp when a callback ran.
#include "platform/tween/tween_system.h"

namespace Velmora::Platform::Testing {

struct TweenClock {
    TweenSystem& tweens;
    double dt = 1.0 / 60.0;
    double now = 0;

    void Frame() {
        now += dt;
        tweens.Update(static_cast<float>(dt), static_cast<float>(dt));
    }
    // Frames until `seconds` have passed (rounded to whole frames).
    void Run(double seconds) {
        const double end = now + seconds - 1e-9;
        while (now < end) Frame();
    }
};

// True when `at` is the first frame boundary at or after `expected`.
inline bool WithinOneFrame(double at, double expected, double dt) {
    return at >= expected - 1e-6 && at < expected + dt + 1e-6;
}

}  // namespace Velmora::Platform::Testing
