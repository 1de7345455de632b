/*
 * Advances a list of animators it does not own, once per frame, from a callback on the
 * application's Update stage. Add and Remove change the list and the animator's _driver pointer
 * together, and that pointer is how both spot a call with nothing to do. While a tick runs, a
 * leaving animator only has its slot blanked, and the tick compacts the list at its end.
 */
#include "platform/animation/animator_driver.h"

#include "platform/animation/animator.h"
#include "platform/app/application.h"
#include "platform/scene/scene_system.h"

#include <algorithm>
#include <stdexcept>

namespace Velmora::Platform {

AnimatorDriver::AnimatorDriver(Application& app) : _app(app) {
    if (app.Find<AnimatorDriver>()) throw std::logic_error("This application already has an animator driver");
    app.Provide(this);
    _animators.reserve(64);
    _stageHandle = app.Stage(FrameStage::Update).Add([this] { Tick(); });
}

AnimatorDriver::~AnimatorDriver() {
    _app.Stage(FrameStage::Update).Remove(_stageHandle);
    for (Animator* a : _animators)
        if (a) a->_driver = nullptr;
    // After Application::Shutdown the facilities are already cleared, so Find returns null and
    // there is nothing to withdraw.
    if (_app.Find<AnimatorDriver>() == this) _app.Provide<AnimatorDriver>(nullptr);
}

AnimatorDriver* AnimatorDriver::For(const SceneSystem& scenes) {
    return scenes.App() ? scenes.App()->Find<AnimatorDriver>() : nullptr;
}

void AnimatorDriver::Add(Animator& animator) {
    if (animator._driver == this) return;
    animator._driver = this;
    _animators.push_back(&animator);
}

void AnimatorDriver::Remove(Animator& animator) {
    if (animator._driver != this) return;
    animator._driver = nullptr;
    auto it = std::find(_animators.begin(), _animators.end(), &animator);
    if (it == _animators.end()) return;
    // Erasing here would shift later animators under Tick's index, so one would miss its turn and
    // the loop would run past the shortened list.
    if (_ticking)
        *it = nullptr;
    else
        _animators.erase(it);
}

int AnimatorDriver::Count() const {
    return static_cast<int>(std::count_if(_animators.begin(), _animators.end(), [](Animator* a) { return a; }));
}

void AnimatorDriver::Tick() {
    const float dt = _app.GetClock().DeltaTime();
    _ticking = true;
    // Animators enabled by an event handler join now and start next frame.
    const size_t count = _animators.size();
    for (size_t i = 0; i < count; ++i)
        if (Animator* a = _animators[i]) a->Advance(dt);
    _ticking = false;
    std::erase(_animators, nullptr);
}

}  // namespace Velmora::Platform
