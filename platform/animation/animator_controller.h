#pragma once
// The designer data behind an Animator, as plain values: parameters, states with their
// clips (name, length, loop, speed, timed events that call back into game code, keyframed
// curves that move nodes of the animated object) and the transitions between states. The
// template reader fills these; tests build them in code.
#include "platform/math/math.h"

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

enum class AnimationProperty { Position = 0, Rotation = 1, Scale = 2 };

enum class AnimationInterpolation {
    Linear = 0,  // straight from key to key
    Smooth = 1,  // eases out of each key and into the next (no speed at the keys)
    Step = 2,    // holds each key's value until the next
};

struct AnimationKey {
    float time = 0;                         // seconds into the clip
    Vector3 value{0, 0, 0};                 // position, scale, or Euler degrees
    Quaternion rotation{1, 0, 0, 0};        // rotation curves: the key as a rotation
};

// One local property of one node over the clip. Keys are kept in time order. Euler keys
// are interpolated angle by angle (so a key may swing past 180 degrees), quaternion keys
// along the shortest arc. A looping clip treats its keys as a cycle: after the last key
// the value moves on to the first one, reached again at the clip's length.
struct ClipCurve {
    std::string path;  // node below the animator's object ("Body/ArmL"); "" or ".": the object itself
    AnimationProperty property = AnimationProperty::Position;
    AnimationInterpolation interpolation = AnimationInterpolation::Linear;
    bool quaternionKeys = false;  // rotation keys given as quaternions rather than Euler angles
    std::vector<AnimationKey> keys{};
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    std::vector<AnimationEvent> events;
    std::vector<ClipCurve> curves{};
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
    float duration = 0.15f;            // seconds the two states' poses are blended (0: a cut)
};

struct AnimatorController {
    std::string name;  // for error messages (the asset path)
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // checked in this order, any-state ones first
    std::string defaultState;                     // empty: the first state
};

}  // namespace Velmora::Platform
