#pragma once
// The application's clocks. Scaled time follows the time scale, real (unscaled) time
// does not; inside a fixed step DeltaTime() is the fixed step. Only the frame loop
// advances it, so simulated and real play run the same code.
#include <cstdint>

namespace Velmora::Platform {

class Clock {
public:
    static constexpr double FixedStep = 0.02;
    static constexpr double MaxCatchUp = 1.0 / 3.0;  // most scaled time one frame may advance

    float Time() const { return static_cast<float>(_time); }
    double TimeAsDouble() const { return _time; }
    float DeltaTime() const { return static_cast<float>(_inFixedStep ? FixedStep : _delta); }
    float UnscaledTime() const { return static_cast<float>(_unscaledTime); }
    double UnscaledTimeAsDouble() const { return _unscaledTime; }
    float UnscaledDeltaTime() const { return static_cast<float>(_unscaledDelta); }
    float FixedDeltaTime() const { return static_cast<float>(FixedStep); }
    double FixedTime() const { return _fixedTime; }
    int64_t FrameCount() const { return _frameCount; }
    bool InFixedStep() const { return _inFixedStep; }

    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    // Frame loop only.
    void BeginFrame(double realDelta);
    // The number of fixed steps this frame owes (consumes the accumulator).
    int TakeFixedSteps();
    void BeginFixedStep();
    void EndFixedStep() { _inFixedStep = false; }

private:
    double _time = 0;
    double _delta = 0;
    double _unscaledTime = 0;
    double _unscaledDelta = 0;
    double _fixedTime = 0;
    double _accumulator = 0;
    float _timeScale = 1;
    int _targetFrameRate = -1;
    int64_t _frameCount = 0;
    bool _inFixedStep = false;
};

}  // namespace Velmora::Platform
