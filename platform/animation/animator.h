#pragma once
// Plays an AnimatorController on its object: one state at a time, advanced every frame
// by the scaled delta × Speed() × the state's speed (by the AnimatorDriver, or by
// Advance). A disabled animator is frozen. Transitions are checked after the time moves,
// at most one per advance; the triggers a transition used are consumed.
//
// Clip events: an event at time t fires exactly once per pass through t (a looping clip
// fires it again each loop), calling OnAnimationEvent(method) on every component of the
// same object, all of them, in component order — whether or not one handled it, like a
// message sent to the object. Handlers may set parameters, change the state or destroy
// the object; the remaining events of that pass are then dropped.
//
// Clip curves: the controller's curve paths are bound to the transforms below the object
// once, when the controller is set (a path that names no node is an error then); every
// advance samples the current state's clip and writes the local poses. A state change
// blends from the pose the object had to the new clip over the transition's duration; a
// node a clip leaves alone returns to the pose it had when bound. A node destroyed since
// binding is skipped. Sampling allocates nothing.
//
// Poses that only show: when the driver's poses are not drawn (the headless runner), an
// animator whose clips have no events and whose channels all move nodes below its object
// with no collider or rigid body under them (checked at its first such advance, once the
// level is built; again after a new controller) keeps its time and transitions but writes
// no pose.
#include "platform/animation/animator_controller.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Platform {

template <typename T>
class Fields;

class AnimatorDriver;

class Animator final : public Component {
public:
    ~Animator() override;
    // Designer fields; the readers live with the registration (platform/assets/engine_components.cpp).
    static void Describe(Fields<Animator>& f);

    // Validates the controller (every name it refers to must exist) and enters its
    // default state; errors name the controller and the bad field.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return _controller.get(); }

    // True when the controller declares a parameter of this name and type.
    bool HasParameter(std::string_view name, AnimatorParameterType type) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
    // Seconds into the current state's clip, and in clip lengths (grows past 1 when looping).
    float StateTime() const { return static_cast<float>(_time); }
    float NormalizedTime() const;
    // Jumps to a state at its start; its pose shows at once.
    void Play(std::string_view stateName);
    // Enters a state at its start, blending from the present pose over `seconds`.
    void CrossFade(std::string_view stateName, float seconds);
    // True while a state change is still being blended in.
    bool IsInTransition() const { return _fadeDuration > 0; }

    // Moves the animation by `deltaTime` seconds of game time (before the speeds).
    void Advance(float deltaTime);

    // True when the poses this animator writes feed nothing but drawing: no clip has an
    // event (a handler may read the pose), it animates no node it sits on, and no animated
    // node has a collider or rigid body in its subtree.
    bool PosesOnlyShow() {
        if (!_posesChecked && _controller) CheckPosesOnlyShow();
        return _posesOnlyShow;
    }

private:
    void OnEnable() override;
    void OnDisable() override;

    size_t ParameterIndex(std::string_view name, AnimatorParameterType type, const char* use) const;
    int StateIndex(std::string_view name) const;
    void Enter(int state, float fade = 0);
    void Bind();
    void Sample();
    void CheckPosesOnlyShow();
    bool Holds(const AnimatorCondition& c, size_t parameter) const;
    void ResolveNames();
    void FireEvents(double from, double to, bool fresh);
    bool TryTransition();

    friend class AnimatorDriver;
    // Its designer field goes through a setter; the reader checks it was given that member.
    friend class Fields<Animator>;
    std::shared_ptr<const AnimatorController> _controller;
    std::vector<float> _values;  // per parameter
    int _state = -1;
    double _time = 0;
    bool _fresh = true;  // nothing played in this state yet: an event at 0 is still due
    float _speed = 1;
    uint64_t _serial = 0;  // bumps on every state entry
    AnimatorDriver* _driver = nullptr;

    // One animated property of one node: the pose it had when bound, and the pose it had
    // when the last blend began.
    struct Channel {
        Ref<Transform> target;
        AnimationProperty property = AnimationProperty::Position;
        Vector3 restValue{0, 0, 0};
        Quaternion restRotation{1, 0, 0, 0};
        Vector3 fromValue{0, 0, 0};
        Quaternion fromRotation{1, 0, 0, 0};
    };
    struct Binding {
        size_t channel = 0;
        const ClipCurve* curve = nullptr;
    };
    // The controller's names as indices, worked out when it is set, so a frame's transition
    // checks compare no strings: each state's first state of its name, each transition's
    // states, and each condition's parameter (in transition order, flat).
    struct TransitionStates {
        int from = -1;  // -1: from any state
        int to = 0;
        size_t firstCondition = 0;
    };
    std::vector<int> _stateKeys;
    std::vector<TransitionStates> _transitionStates;
    std::vector<size_t> _conditionParameters;
    std::vector<Channel> _channels;
    std::vector<std::vector<Binding>> _bindings;  // per state
    float _fadeDuration = 0;  // > 0 while blending in the current state
    float _fadeElapsed = 0;
    bool _restPending = false;  // after a cut: nodes the new clip leaves alone go back to rest
    bool _posesChecked = false;
    bool _posesOnlyShow = false;
};

}  // namespace Velmora::Platform
