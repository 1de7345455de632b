#pragma once
// Advances every enabled animator of an application once a frame, at the update stage,
// by the clock's scaled delta. Animators join the driver of their scene system when they
// are enabled and leave when disabled or destroyed; without a driver they move only
// through Animator::Advance.
#include "platform/scene/event.h"

#include <vector>

namespace Velmora::Platform {

class Animator;
class Application;
class SceneSystem;

class AnimatorDriver {
public:
    explicit AnimatorDriver(Application& app);
    ~AnimatorDriver();
    AnimatorDriver(const AnimatorDriver&) = delete;
    AnimatorDriver& operator=(const AnimatorDriver&) = delete;

    // The driver serving this scene system, or nullptr.
    static AnimatorDriver* For(const SceneSystem& scenes);

    void Add(Animator& animator);
    void Remove(Animator& animator);
    int Count() const;

    // False when nothing is drawn (the headless runner): animators whose poses only show
    // (Animator::PosesOnlyShow) then move their time, events and transitions but no node.
    bool PosesDrawn() const { return _posesDrawn; }
    void SetPosesDrawn(bool drawn) { _posesDrawn = drawn; }

private:
    void Tick();

    Application& _app;
    EventHandle _stageHandle = 0;
    std::vector<Animator*> _animators;  // null: left during a tick, compacted after it
    bool _ticking = false;
    bool _posesDrawn = true;
};

}  // namespace Velmora::Platform
