/*
 * Plays clips on a tree of transforms under a state machine. SetController checks the whole
 * controller, turns its names into indexes and binds curves to nodes; only then does a state
 * start. After that Advance moves the clock, fires the clip's events, tries one transition and
 * writes the pose through Sample, in that order. Play, CrossFade and transitions change state
 * through Enter, whose serial number tells an event loop in progress that its state is gone.
 * Parameters share one float array, in the order the controller declares them.
 */
#include "platform/animation/animator.h"

#include "platform/animation/animator_driver.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Velmora::Platform {

namespace {
const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}
// Gives CurrentStateName something with static lifetime to return by reference when no state is
// active.
const std::string& NoState() {
    static const std::string none;
    return none;
}

const char* PropertyName(AnimationProperty p) {
    switch (p) {
        case AnimationProperty::Position: return "position";
        case AnimationProperty::Rotation: return "rotation";
        case AnimationProperty::Scale: return "scale";
    }
    return "?";
}

// Physics reads this node's pose (or one below it) when a collider or body is in its subtree.
bool FeedsPhysics(const Transform& node) {
    const GameObject& object = node.GetGameObject();
    return object.GetComponentInChildren<Collider>(true) || object.GetComponentInChildren<Collider2D>(true) ||
           object.GetComponentInChildren<Rigidbody>(true);
}

// Only one half counts for a given curve: `rotation` for a rotation curve, `value` for position
// and scale. The other half keeps its default.
struct Pose {
    Vector3 value{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
};

Pose Mix(const ClipCurve& c, const AnimationKey& a, const AnimationKey& b, float u) {
    switch (c.interpolation) {
        case AnimationInterpolation::Linear: break;
        case AnimationInterpolation::Smooth: u = u * u * (3 - 2 * u); break;
        case AnimationInterpolation::Step: u = 0; break;
    }
    Pose p;
    if (c.property != AnimationProperty::Rotation) {
        p.value = a.value + (b.value - a.value) * u;
    } else if (c.quaternionKeys) {
        p.rotation = glm::slerp(a.rotation, b.rotation, u);  // the shorter way round
    } else {
        // Euler keys are blended number by number before conversion, so a turn of more than half a
        // circle is kept, where slerp would take the shorter way.
        p.rotation = Math::Euler(a.value + (b.value - a.value) * u);
    }
    return p;
}

// Passes one key as both ends, so that a held key gets the same Euler or quaternion handling as a
// blended one.
Pose KeyPose(const ClipCurve& c, const AnimationKey& k) { return Mix(c, k, k, 0); }

// The curve's value at clip time t (already wrapped into [0, length] for a loop).
Pose Evaluate(const ClipCurve& c, float t, bool loop, float length) {
    const auto& keys = c.keys;
    const size_t n = keys.size();
    if (n == 1) return KeyPose(c, keys[0]);
    // Finds the first key strictly later than t, so keys i-1 and i enclose t. Where keys share a
    // time the last one wins: with times 0, 0.5, 0.5, 1 and t = 0.5, i is 3 and the blend starts
    // at keys[2].
    const auto after = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimationKey& k) { return v < k.time; });
    const size_t i = static_cast<size_t>(after - keys.begin());
    if (i > 0 && i < n) {
        const AnimationKey& a = keys[i - 1];
        const AnimationKey& b = keys[i];
        const float span = b.time - a.time;
        return Mix(c, a, b, span > 0 ? (t - a.time) / span : 1.0f);
    }
    // Outside its keys a clip that doesn't loop holds the nearest end key.
    if (!loop) return KeyPose(c, i == 0 ? keys.front() : keys.back());
    // Between the last key and the first key of the next pass.
    const AnimationKey& a = keys.back();
    const AnimationKey& b = keys.front();
    // The gap runs over the loop's seam. With length 2 and keys from 0.5 to 1.5 the span is 0.5 +
    // 2 - 1.5 = 1, so t = 1.75 is 0.25 into it and t = 0.25, already in the next pass, is 0.75
    // into it.
    const float span = b.time + length - a.time;
    const float into = t >= a.time ? t - a.time : t + length - a.time;
    return Mix(c, a, b, span > 0 ? into / span : 1.0f);
}
}  // namespace

Animator::~Animator() {
    if (_driver) _driver->Remove(*this);
}

void Animator::OnEnable() {
    // Without a driver for this system the animator isn't registered, and nothing here advances
    // it.
    if (AnimatorDriver* d = AnimatorDriver::For(System())) d->Add(*this);
}

void Animator::OnDisable() {
    if (_driver) _driver->Remove(*this);
}

// Every check comes before the first change to a member, so a refused controller leaves the
// previous one playing. Later code leans on these checks: ResolveNames searches for parameters
// without a bound, and Bind uses the nodes it finds without a null test.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (!controller) throw std::invalid_argument("Animator on '" + GetGameObject().Name() + "': no controller given");
    const AnimatorController& c = *controller;
    const std::string where = "Animator controller '" + c.name + "' (on '" + GetGameObject().Name() + "')";
    if (c.states.empty()) throw std::invalid_argument(where + ": it has no states");
    auto hasState = [&](const std::string& n) {
        for (const auto& s : c.states)
            if (s.name == n) return true;
        return false;
    };
    if (!c.defaultState.empty() && !hasState(c.defaultState))
        throw std::invalid_argument(where + ": defaultState '" + c.defaultState + "' is not a state");
    // Sample takes the time modulo this length, and NormalizedTime and FireEvents divide by it, so
    // zero can't be let through.
    for (const auto& s : c.states)
        if (s.clip.length <= 0) throw std::invalid_argument(where + ": state '" + s.name + "' has a clip length of " + std::to_string(s.clip.length));
    for (size_t i = 0; i < c.transitions.size(); ++i) {
        const auto& t = c.transitions[i];
        const std::string tw = where + ": transitions[" + std::to_string(i) + "]";
        if (!t.from.empty() && !hasState(t.from)) throw std::invalid_argument(tw + ".from '" + t.from + "' is not a state");
        if (!hasState(t.to)) throw std::invalid_argument(tw + ".to '" + t.to + "' is not a state");
        for (const auto& cond : t.conditions) {
            bool found = false;
            for (const auto& p : c.parameters) found = found || p.name == cond.parameter;
            if (!found) throw std::invalid_argument(tw + " uses parameter '" + cond.parameter + "', which is not declared");
        }
    }
    // Written as a negated comparison so that NaN is refused along with negative numbers; the key
    // time check below does the same.
    for (const auto& t : c.transitions)
        if (!(t.duration >= 0)) throw std::invalid_argument(where + ": a transition to '" + t.to + "' has a negative duration");
    for (const auto& s : c.states)
        for (size_t i = 0; i < s.clip.curves.size(); ++i) {
            const ClipCurve& curve = s.clip.curves[i];
            const std::string cw = where + ": clip '" + s.clip.name + "' of state '" + s.name + "', curves[" + std::to_string(i) +
                                   "] (path '" + curve.path + "', " + PropertyName(curve.property) + ")";
            if (curve.keys.empty()) throw std::invalid_argument(cw + " has no keys");
            for (size_t k = 0; k < curve.keys.size(); ++k) {
                const float time = curve.keys[k].time;
                if (!(time >= 0 && time <= s.clip.length))
                    throw std::invalid_argument(cw + ": keys[" + std::to_string(k) + "] time " + std::to_string(time) +
                                                " is outside the clip's 0.." + std::to_string(s.clip.length) + " s");
                // The binary search in Evaluate needs keys sorted by time. Equal times pass, which
                // allows a sudden jump within a curve.
                if (k > 0 && time < curve.keys[k - 1].time)
                    throw std::invalid_argument(cw + ": keys[" + std::to_string(k) + "] comes before the key ahead of it");
            }
            if (curve.quaternionKeys && curve.property != AnimationProperty::Rotation)
                throw std::invalid_argument(cw + ": only a rotation curve takes quaternion keys");
            const bool self = curve.path.empty() || curve.path == ".";
            if (!self && !GetGameObject().GetTransform().Find(curve.path))
                throw std::invalid_argument(cw + ": no node '" + curve.path + "' below '" + GetGameObject().Name() + "'");
        }
    _controller = std::move(controller);
    _values.clear();
    // A trigger starts unset whatever default the controller gives it.
    for (const auto& p : _controller->parameters) _values.push_back(p.type == AnimatorParameterType::Trigger ? 0 : p.defaultValue);
    ResolveNames();
    Bind();
    // Bind has to come first, since it records the rest pose before any clip has written to the
    // nodes. An empty default state means the first one in the list.
    Enter(_controller->defaultState.empty() ? 0 : StateIndex(_controller->defaultState));
    Sample();
}

// Makes one channel for each pair of node and property used in any state, and for each state a
// list of which curve feeds which channel. Two states that move the same node share a channel, so
// a change of state knows what to blend or put back. The rest pose is whatever the node holds at
// this moment. Bindings point at curves inside the controller, which `_controller` keeps alive.
void Animator::Bind() {
    // Nodes a controller animated before a new one was set keep the pose they were left in.
    _channels.clear();
    _bindings.assign(_controller->states.size(), {});
    _fadeDuration = 0;
    _restPending = false;
    _posesChecked = false;
    Transform& own = GetGameObject().GetTransform();
    for (size_t s = 0; s < _controller->states.size(); ++s) {
        for (const ClipCurve& curve : _controller->states[s].clip.curves) {
            Transform* node = (curve.path.empty() || curve.path == ".") ? &own : own.Find(curve.path);
            size_t ch = 0;
            while (ch < _channels.size() && !(_channels[ch].target.Get() == node && _channels[ch].property == curve.property)) ++ch;
            if (ch == _channels.size()) {
                Channel c;
                c.target = Ref<Transform>(node);
                c.property = curve.property;
                c.restValue = curve.property == AnimationProperty::Position ? node->LocalPosition() : node->LocalScale();
                c.restRotation = node->LocalRotation();
                _channels.push_back(c);
            }
            _bindings[s].push_back({ch, &curve});
        }
    }
}

// Decides whether posing can be skipped while poses aren't drawn. The answer stays false unless
// the controller has no events in any state and no channel moves the animator's own object or
// feeds physics. It is worked out once after a Bind, on the first undrawn Advance.
void Animator::CheckPosesOnlyShow() {
    _posesChecked = true;
    _posesOnlyShow = false;
    for (const AnimatorState& state : _controller->states)
        if (!state.clip.events.empty()) return;  // a handler may read the pose it fires on
    const Transform& own = GetGameObject().GetTransform();
    for (const Channel& c : _channels) {
        const Transform* node = c.target.Get();
        // Game code places the animator's own object; physics reads posed colliders.
        if (!node || node == &own || FeedsPhysics(*node)) return;
    }
    _posesOnlyShow = true;
}

void Animator::Sample() {
    if (_channels.empty() || _state < 0) return;
    const AnimatorState& state = _controller->states[static_cast<size_t>(_state)];
    const AnimationClip& clip = state.clip;
    // The clock isn't wrapped where it is stored, only here: a looping clip of length 2 at time
    // 5.5 is sampled at 1.5. The modulo is taken in double so a long-running loop keeps its
    // precision. A clip that doesn't loop holds its end.
    const float t = clip.loop ? static_cast<float>(std::fmod(_time, static_cast<double>(clip.length)))
                              : std::min(static_cast<float>(_time), clip.length);
    const auto& bindings = _bindings[static_cast<size_t>(_state)];
    auto write = [](Channel& c, const Pose& p) {
        Transform* node = c.target.Get();
        // A node destroyed since Bind is passed over, and the other channels go on.
        if (!node) return;
        switch (c.property) {
            case AnimationProperty::Position: node->SetLocalPosition(p.value); break;
            case AnimationProperty::Rotation: node->SetLocalRotation(p.rotation); break;
            case AnimationProperty::Scale: node->SetLocalScale(p.value); break;
        }
    };
    // A fade writes all channels, not just those the new state drives; the ones it leaves alone
    // travel to their rest pose. At 0.05 s of a 0.2 s fade w is 0.25, so a value going from 0 to 4
    // stands at 1.
    if (_fadeDuration > 0) {
        const float w = std::min(1.0f, _fadeElapsed / _fadeDuration);
        for (size_t ch = 0; ch < _channels.size(); ++ch) {
            Channel& c = _channels[ch];
            Pose target{c.restValue, c.restRotation};
            for (const Binding& b : bindings)
                if (b.channel == ch) target = Evaluate(*b.curve, t, clip.loop, clip.length);
            Pose blended;
            blended.value = c.fromValue + (target.value - c.fromValue) * w;
            blended.rotation = glm::slerp(c.fromRotation, target.rotation, w);
            write(c, blended);
        }
        if (w >= 1) _fadeDuration = 0;
        return;
    }
    // After a change without a fade, everything goes back to rest once, so nothing the previous
    // state moved stays displaced. The state's own curves then write over that, and later samples
    // touch only those curves.
    if (_restPending) {
        for (Channel& c : _channels) write(c, Pose{c.restValue, c.restRotation});
        _restPending = false;
    }
    for (const Binding& b : bindings) write(_channels[b.channel], Evaluate(*b.curve, t, clip.loop, clip.length));
}

// Finds a parameter's slot in `_values`. An unknown name or a wrong type throws instead of being
// ignored; `use` is the calling method's name, for the message when there is no controller yet.
size_t Animator::ParameterIndex(std::string_view name, AnimatorParameterType type, const char* use) const {
    if (!_controller)
        throw std::logic_error("Animator on '" + GetGameObject().Name() + "': " + use + " '" + std::string(name) + "' before a controller was set");
    const auto& ps = _controller->parameters;
    for (size_t i = 0; i < ps.size(); ++i)
        if (ps[i].name == name) {
            if (ps[i].type != type)
                throw std::invalid_argument("Animator controller '" + _controller->name + "' (on '" + GetGameObject().Name() +
                                            "'): parameter '" + std::string(name) + "' is a " + TypeName(ps[i].type) +
                                            ", not a " + TypeName(type));
            return i;
        }
    throw std::invalid_argument("Animator controller '" + _controller->name + "' (on '" + GetGameObject().Name() +
                                "') has no parameter '" + std::string(name) + "'");
}

// Turns names into indexes so that TryTransition compares integers. A source of -1 stands for any
// state. The conditions of all transitions lie end to end in one array: if the first transition
// has two and the second one, their offsets are 0 and 2. TryTransition relies on this order.
void Animator::ResolveNames() {
    const AnimatorController& c = *_controller;
    _stateKeys.clear();
    // Maps a state to the first one bearing its name, the same index that StateIndex gives the
    // transitions, so the two can be compared.
    for (const auto& state : c.states) _stateKeys.push_back(StateIndex(state.name));
    _transitionStates.clear();
    _conditionParameters.clear();
    for (const auto& t : c.transitions) {
        _transitionStates.push_back({t.from.empty() ? -1 : StateIndex(t.from), StateIndex(t.to), _conditionParameters.size()});
        for (const auto& cond : t.conditions) {
            size_t i = 0;
            while (c.parameters[i].name != cond.parameter) ++i;
            _conditionParameters.push_back(i);
        }
    }
}

int Animator::StateIndex(std::string_view name) const {
    const auto& ss = _controller->states;
    for (size_t i = 0; i < ss.size(); ++i)
        if (ss[i].name == name) return static_cast<int>(i);
    throw std::invalid_argument("Animator controller '" + _controller->name + "' (on '" + GetGameObject().Name() +
                                "') has no state '" + std::string(name) + "'");
}

// Doesn't throw, so a caller can ask before using a setter that would.
bool Animator::HasParameter(std::string_view name, AnimatorParameterType type) const {
    if (!_controller) return false;
    for (const auto& p : _controller->parameters)
        if (p.name == name && p.type == type) return true;
    return false;
}

// The trigger stays set until a transition that lists it is taken or ResetTrigger clears it. It
// isn't dropped at the end of an Advance.
void Animator::SetTrigger(std::string_view n) { _values[ParameterIndex(n, AnimatorParameterType::Trigger, "SetTrigger")] = 1; }
void Animator::ResetTrigger(std::string_view n) { _values[ParameterIndex(n, AnimatorParameterType::Trigger, "ResetTrigger")] = 0; }
// Integers are stored as floats, which hold whole numbers exactly only up to 16,777,216 in size.
void Animator::SetInteger(std::string_view n, int v) { _values[ParameterIndex(n, AnimatorParameterType::Int, "SetInteger")] = static_cast<float>(v); }
int Animator::GetInteger(std::string_view n) const {
    return static_cast<int>(_values[ParameterIndex(n, AnimatorParameterType::Int, "GetInteger")]);
}
void Animator::SetFloat(std::string_view n, float v) { _values[ParameterIndex(n, AnimatorParameterType::Float, "SetFloat")] = v; }
float Animator::GetFloat(std::string_view n) const { return _values[ParameterIndex(n, AnimatorParameterType::Float, "GetFloat")]; }
void Animator::SetBool(std::string_view n, bool v) { _values[ParameterIndex(n, AnimatorParameterType::Bool, "SetBool")] = v ? 1.0f : 0.0f; }
bool Animator::GetBool(std::string_view n) const { return _values[ParameterIndex(n, AnimatorParameterType::Bool, "GetBool")] != 0; }

const std::string& Animator::CurrentStateName() const {
    return _controller && _state >= 0 ? _controller->states[static_cast<size_t>(_state)].name : NoState();
}

// Counts whole passes of a looping clip: 5 s into a clip of length 2 gives 2.5. Without looping it
// stops at 1, because Advance holds the clock at the clip's end.
float Animator::NormalizedTime() const {
    if (!_controller || _state < 0) return 0;
    return static_cast<float>(_time / _controller->states[static_cast<size_t>(_state)].clip.length);
}

// Restarts the state from time 0 even when it is already the current one, and poses the nodes
// before returning.
void Animator::Play(std::string_view stateName) {
    if (!_controller) throw std::logic_error("Animator on '" + GetGameObject().Name() + "': Play before a controller was set");
    Enter(StateIndex(stateName));
    Sample();
}

void Animator::CrossFade(std::string_view stateName, float seconds) {
    if (!_controller) throw std::logic_error("Animator on '" + GetGameObject().Name() + "': CrossFade before a controller was set");
    Enter(StateIndex(stateName), seconds);
    Sample();
}

// Starts a state at time 0. Marking it fresh lets an event at exactly 0 fire, and the new serial
// stops a FireEvents call still working through the old state.
void Animator::Enter(int state, float fade) {
    _state = state;
    _time = 0;
    _fresh = true;
    ++_serial;
    _fadeElapsed = 0;
    _fadeDuration = fade > 0 ? fade : 0;
    _restPending = _fadeDuration == 0;
    // The fade starts from the nodes' live pose, not from the old clip, so a fade cut short by
    // another goes on from where it stood without a jump.
    if (_fadeDuration > 0)
        for (Channel& c : _channels)
            if (const Transform* node = c.target.Get()) {
                c.fromValue = c.property == AnimationProperty::Position ? node->LocalPosition() : node->LocalScale();
                c.fromRotation = node->LocalRotation();
            }
}

// Bools and triggers are stored as 0 or 1, which If and IfNot test. Equals and NotEqual compare
// floats exactly, which suits whole numbers better than computed fractions.
bool Animator::Holds(const AnimatorCondition& c, size_t parameter) const {
    const float v = _values[parameter];
    switch (c.mode) {
        case AnimatorConditionMode::If: return v != 0;
        case AnimatorConditionMode::IfNot: return v == 0;
        case AnimatorConditionMode::Greater: return v > c.threshold;
        case AnimatorConditionMode::Less: return v < c.threshold;
        case AnimatorConditionMode::Equals: return v == c.threshold;
        case AnimatorConditionMode::NotEqual: return v != c.threshold;
    }
    return false;
}

// Takes at most one transition: those from any state are tried first, then those from the current
// state, both in the controller's order, and the first that qualifies wins.
bool Animator::TryTransition() {
    const int current = _state >= 0 ? _stateKeys[static_cast<size_t>(_state)] : -1;
    const auto& transitions = _controller->transitions;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t ti = 0; ti < transitions.size(); ++ti) {
            const AnimatorTransition& t = transitions[ti];
            const TransitionStates& states = _transitionStates[ti];
            if ((pass == 0) != (states.from < 0)) continue;  // any-state transitions first
            if (pass == 1 && states.from != current) continue;
            if (pass == 0 && !t.canTransitionToSelf && states.to == current) continue;
            // Exit time is a fraction of the clip, so 0.75 on a clip of length 2 means 1.5 s. As
            // the normalized time isn't wrapped, a looping state stays past its exit time on later
            // passes.
            if (t.hasExitTime && NormalizedTime() < t.exitTime) continue;
            // A transition with neither conditions nor an exit time is never taken; otherwise it
            // would fire at once.
            if (t.conditions.empty() && !t.hasExitTime) continue;
            bool all = true;
            for (size_t k = 0; k < t.conditions.size(); ++k)
                all = all && Holds(t.conditions[k], _conditionParameters[states.firstCondition + k]);
            if (!all) continue;
            // Triggers are used up only here, once the transition is certain, and only those it
            // lists. One that was set but didn't lead to a transition keeps waiting.
            for (const auto& c : t.conditions)
                for (size_t i = 0; i < _controller->parameters.size(); ++i)
                    if (_controller->parameters[i].name == c.parameter && _controller->parameters[i].type == AnimatorParameterType::Trigger)
                        _values[i] = 0;
            Enter(states.to, t.duration);
            return true;
        }
    return false;
}

// Fires events later than `from` and up to and including `to`, so one on the border between two
// steps fires once; a fresh state also takes those exactly at `from`. On a loop of length 2, a
// step from 1.9 to 2.6 covers passes 0 and 1, and an event at 0.5 falls due at 2.5.
void Animator::FireEvents(double from, double to, bool fresh) {
    const AnimatorState& state = _controller->states[static_cast<size_t>(_state)];
    const AnimationClip& clip = state.clip;
    if (clip.events.empty() || to < from) return;
    const double length = clip.length;
    const Ref<Animator> self(this);
    const uint64_t serial = _serial;
    const std::shared_ptr<const AnimatorController> keep = _controller;  // handlers may swap it
    const long long firstLoop = clip.loop ? static_cast<long long>(std::floor(from / length)) : 0;
    const long long lastLoop = clip.loop ? static_cast<long long>(std::floor(to / length)) : 0;
    for (long long loop = firstLoop; loop <= lastLoop; ++loop)
        for (const auto& e : clip.events) {
            const double at = static_cast<double>(loop) * length + e.time;
            const bool due = (at > from || (fresh && at >= from)) && at <= to;
            if (!due) continue;
            GameObject& object = GetGameObject();
            // Goes by index and reads the size again each time, since a handler may change the
            // component list.
            for (size_t i = 0; i < object.Components().size(); ++i) {
                object.Components()[i]->OnAnimationEvent(e.method);
                // A handler may destroy this animator or switch its state. Either ends the loop,
                // as the remaining events belong to a state no longer playing.
                if (!self || _serial != serial) return;
            }
        }
}

void Animator::Advance(float deltaTime) {
    if (!_controller || !Enabled() || !GetGameObject().ActiveInHierarchy()) return;
    const AnimatorState& state = _controller->states[static_cast<size_t>(_state)];
    const double step = static_cast<double>(deltaTime) * _speed * state.speed;
    if (step < 0) return;  // playing backwards is not something the game does
    const double from = _time;
    double to = from + step;
    // Once the clock stands at the end, from and to are equal, so an event on the last instant
    // doesn't fire again.
    if (!state.clip.loop) to = std::min(to, static_cast<double>(state.clip.length));
    const bool fresh = _fresh;
    // Stored before the handlers run: one that calls Play resets the clock, and a later write
    // would undo that.
    _time = to;
    _fresh = false;
    // A fade follows the animator's speed but not the state's. With speed 2, state speed 0.5 and a
    // 0.1 s step, the clip moves 0.1 s and the fade 0.2 s.
    if (_fadeDuration > 0) _fadeElapsed += static_cast<float>(static_cast<double>(deltaTime) * _speed);
    const Ref<Animator> self(this);
    FireEvents(from, to, fresh);
    if (!self) return;
    TryTransition();
    // Only the pose is skipped. The clock, events and transitions have already moved on, and
    // Sample works from the stored time, so it can pick up again when drawing resumes.
    if (_driver && !_driver->PosesDrawn()) {
        if (!_posesChecked) CheckPosesOnlyShow();
        if (_posesOnlyShow) return;
    }
    Sample();
}

}  // namespace Velmora::Platform
