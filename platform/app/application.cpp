/*
 * Owns the order of a frame: the clock moves first, then components and stage callbacks take
 * turns, and deferred scene work and posted actions come last.
 */
#include "platform/app/application.h"

#include <algorithm>

namespace Velmora::Platform {

Application::Application(uint64_t seed) : _random(seed) { _scenes.SetApp(this); }

Application::~Application() { Shutdown(); }

void Application::Shutdown() {
    if (_shutDown) return;
    _shutDown = true;
    _scenes.Shutdown();
    _facilities.clear();
}

void Application::Frame(double realDelta) {
    _clock.BeginFrame(realDelta);
    Stage(FrameStage::Input).Invoke();
    _scenes.RunUpdate();
    Stage(FrameStage::Update).Invoke();
    _scenes.RunLateUpdate();
    Stage(FrameStage::LateUpdate).Invoke();
    Stage(FrameStage::Tweens).Invoke();
    // With time scale 1 and an empty accumulator, a 0.05 s frame owes two 0.02 s steps and carries
    // 0.01 s over to the next frame.
    const int steps = _clock.TakeFixedSteps();
    for (int i = 0; i < steps; ++i) {
        _clock.BeginFixedStep();
        Stage(FrameStage::FixedServices).Invoke();
        _scenes.RunFixedUpdate();
        Stage(FrameStage::FixedPhysics).Invoke();
        Stage(FrameStage::FixedTriggers).Invoke();
        _clock.EndFixedStep();
    }
    _scenes.EndOfFrame();
    Stage(FrameStage::EndOfFrame).Invoke();
    _mainThread.Drain();
}

void Application::Advance(double seconds, double frameDelta) {
    // Advance(0.05, 0.02) runs frames of 0.02, 0.02 and 0.01. The tolerance keeps a rounding
    // remainder from adding a nearly empty frame.
    double left = seconds;
    while (left > 1e-12 && !_quit) {
        const double dt = std::min(frameDelta, left);
        Frame(dt);
        left -= dt;
    }
}

}  // namespace Velmora::Platform
