#pragma once
// The designer data behind an Animator, as plain values: parameters, states with their
// clips (name, length, loop, speed, timed events that call back into game code) and the
// transitions between states. The template reader fills these; tests build them in code.
#include <string>
#include <vector>

namespace Velmora::Platform {

enum class AnimatorParameterType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultValue = 0;  // ints and bools too (0 / 1)
};

struct AnimationEvent {
    float time = 0;      // seconds into the clip
    std::string method;  // handed to Component::OnAnimationEvent
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    std::vector<AnimationEvent> events;
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    float speed = 1;
};

enum class AnimatorConditionMode { If = 0, IfNot = 1, Greater = 2, Less = 3, Equals = 4, NotEqual = 5 };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;  // If: a trigger is set or a bool is true
    std::string parameter;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of the source state
    bool canTransitionToSelf = false;  // for transitions from any state
};

struct AnimatorController {
    std::string name;  // for error messages (the asset path)
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // checked in this order, any-state ones first
    std::string defaultState;                     // empty: the first state
};

}  // namespace Velmora::Platform
