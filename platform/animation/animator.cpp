#include "platform/animation/animator.h"

#include "platform/animation/animator_driver.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"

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
const std::string& NoState() {
    static const std::string none;
    return none;
}
}  // namespace

Animator::~Animator() {
    if (_driver) _driver->Remove(*this);
}

void Animator::OnEnable() {
    if (AnimatorDriver* d = AnimatorDriver::For(System())) d->Add(*this);
}

void Animator::OnDisable() {
    if (_driver) _driver->Remove(*this);
}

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
    _controller = std::move(controller);
    _values.clear();
    for (const auto& p : _controller->parameters) _values.push_back(p.type == AnimatorParameterType::Trigger ? 0 : p.defaultValue);
    Enter(_controller->defaultState.empty() ? 0 : StateIndex(_controller->defaultState));
}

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

int Animator::StateIndex(std::string_view name) const {
    const auto& ss = _controller->states;
    for (size_t i = 0; i < ss.size(); ++i)
        if (ss[i].name == name) return static_cast<int>(i);
    throw std::invalid_argument("Animator controller '" + _controller->name + "' (on '" + GetGameObject().Name() +
                                "') has no state '" + std::string(name) + "'");
}

void Animator::SetTrigger(std::string_view n) { _values[ParameterIndex(n, AnimatorParameterType::Trigger, "SetTrigger")] = 1; }
void Animator::ResetTrigger(std::string_view n) { _values[ParameterIndex(n, AnimatorParameterType::Trigger, "ResetTrigger")] = 0; }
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

float Animator::NormalizedTime() const {
    if (!_controller || _state < 0) return 0;
    return static_cast<float>(_time / _controller->states[static_cast<size_t>(_state)].clip.length);
}

void Animator::Play(std::string_view stateName) {
    if (!_controller) throw std::logic_error("Animator on '" + GetGameObject().Name() + "': Play before a controller was set");
    Enter(StateIndex(stateName));
}

void Animator::Enter(int state) {
    _state = state;
    _time = 0;
    _fresh = true;
    ++_serial;
}

bool Animator::Holds(const AnimatorCondition& c) const {
    size_t i = 0;
    while (_controller->parameters[i].name != c.parameter) ++i;
    const float v = _values[i];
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

bool Animator::TryTransition() {
    const std::string& current = CurrentStateName();
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& t : _controller->transitions) {
            if ((pass == 0) != t.from.empty()) continue;  // any-state transitions first
            if (pass == 1 && t.from != current) continue;
            if (pass == 0 && !t.canTransitionToSelf && t.to == current) continue;
            if (t.hasExitTime && NormalizedTime() < t.exitTime) continue;
            if (t.conditions.empty() && !t.hasExitTime) continue;
            bool all = true;
            for (const auto& c : t.conditions) all = all && Holds(c);
            if (!all) continue;
            for (const auto& c : t.conditions)
                for (size_t i = 0; i < _controller->parameters.size(); ++i)
                    if (_controller->parameters[i].name == c.parameter && _controller->parameters[i].type == AnimatorParameterType::Trigger)
                        _values[i] = 0;
            Enter(StateIndex(t.to));
            return true;
        }
    return false;
}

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
            for (size_t i = 0; i < object.Components().size(); ++i) {
                object.Components()[i]->OnAnimationEvent(e.method);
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
    if (!state.clip.loop) to = std::min(to, static_cast<double>(state.clip.length));
    const bool fresh = _fresh;
    _time = to;
    _fresh = false;
    const Ref<Animator> self(this);
    FireEvents(from, to, fresh);
    if (!self) return;
    TryTransition();
}

}  // namespace Velmora::Platform
