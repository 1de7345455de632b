#include "game/runner/player_entity.h"

#include "game/profile/ihyper_casual_preferences_manager.h"
#include "game/runner/player_spline_entity.h"
#include "game/runner/token_entity.h"
#include "game/shared/game_values.h"
#include "platform/animation/animator.h"
#include "platform/app/random.h"
#include "platform/di/container.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/text_label.h"
#include "utils/coin_helper.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>

namespace Velmora::Game {

namespace {

// Chips knocked off the chain land this far ahead of the hit token.
constexpr float ScatterMinDistance = 10.0f;
constexpr float ScatterMaxDistance = 20.0f;
// Overlapping landed chips are kept apart by this height step per run position.
constexpr float ScatterHeightStep = 0.001f;
// Every third chip of a broken run is lost.
constexpr int LostEvery = 3;
// A scattered chip lands on a whole world x in [-5, 5): fixed track positions, not the
// steering limits of the moment (a race that narrows them does not move the chips).
constexpr int MinScatterX = -5;
constexpr int MaxScatterXExclusive = 5;
// The chip's flat turn about its own axis when it joins the chain: a whole number of
// degrees in [-45, 45).
constexpr int MinChainTurn = -45;
constexpr int MaxChainTurnExclusive = 45;

bool SameBits(const Platform::Vector3& a, const Platform::Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The point `world` in the frame whose world-to-local matrix is `m`: glm's matrix-vector
// product with w = 1, term for term, so the figures are the ones it gives.
Platform::Vector3 LocalPoint(const glm::mat4& m, const Platform::Vector3& world) {
    const Platform::Vector3 c0(m[0]), c1(m[1]), c2(m[2]), c3(m[3]);
    return (c0 * world.x + c1 * world.y) + (c2 * world.z + c3);
}

}  // namespace

const char* PlayerEntity::TriggerName(int triggerId) {
    switch (triggerId) {
        case TriggerPunch: return "Punch";
        case TriggerIdle: return "Idle";
        default: return nullptr;
    }
}

// Scales first and clamps second, so the limit applies to the scaled value and one fast swipe
// cannot exceed it.
float PlayerEntity::HorizontalDeltaFromFinger(float fingerDeltaX) {
    return std::clamp(fingerDeltaX * GameValues::HorizontalFingerMultiplier, -GameValues::MaxHorizontalFingerDelta,
                      GameValues::MaxHorizontalFingerDelta);
}

void PlayerEntity::Describe(Platform::Fields<PlayerEntity>& f) {
    f.Field("_speed", &PlayerEntity::_speed)
        .Field("_playerTokensTransform", &PlayerEntity::_playerTokensTransform)
        .Field("_valueGo", &PlayerEntity::_valueGo)
        .Field("_valueTMP", &PlayerEntity::_valueTMP);
}

void PlayerEntity::Inject(Platform::Container& container) {
    _preferences = &container.Resolve<IHyperCasualPreferencesManager>();
    _tweens = &container.Resolve<Platform::TweenSystem>();
    _random = &container.Resolve<Platform::Random>();
}

void PlayerEntity::Awake() {
    ImprovedBehaviour::Awake();
    _rigidbody = GetComponent<Platform::Rigidbody>();
    if (!_rigidbody)
        throw std::logic_error("PlayerEntity on '" + GetGameObject().Name() + "' needs a Rigidbody on the same object");
    _animator = GetComponentInChildren<Platform::Animator>(true);
    // Looked up once here so that FixedUpdate need not search the parameters every step, and so
    // that an animator without the parameter is never asked to set it.
    _animatorShowsRunning = _animator && _animator->HasParameter(RunningParameter, Platform::AnimatorParameterType::Bool);
    if (!_playerTokensTransform)
        throw std::logic_error("PlayerEntity on '" + GetGameObject().Name() + "': field _playerTokensTransform is not set");
}

void PlayerEntity::FixedUpdate() {
    // The direction is not normalised, so its length scales the speed: length 0.5 at speed 8 gives
    // 4 units per second. Tweening the direction is therefore how the runner starts, slows and
    // stops.
    _rigidbody->SetVelocity(_movementDirection * _speed);
    // The absolute value lets a negative speed count as running too. At speed 8 a direction of
    // length 0.05 gives 0.4, below the 0.5 threshold, so the figure stands.
    if (_animatorShowsRunning && _animator)
        _animator->SetBool(RunningParameter, glm::length(_movementDirection) * std::fabs(_speed) > RunningMinSpeed);
    UpdateValueText();
}

Platform::TweenSystem& PlayerEntity::Tweens() const {
    if (!_tweens) throw std::logic_error("PlayerEntity on '" + GetGameObject().Name() + "' was not injected");
    return *_tweens;
}

Platform::Vector3 PlayerEntity::BodyPosition() const { return _rigidbody->Position(); }
void PlayerEntity::SetBodyPosition(const Platform::Vector3& position) { _rigidbody->MovePosition(position); }

void PlayerEntity::MoveHorizontally(float delta) {
    Platform::Vector3 p = BodyPosition();
    const Platform::Vector2 limits = GameValues::PlatformMinMax;
    // A delta of 50 asks for a shift of 0.5 units. The limits are read on each call, so a change
    // to them takes effect at the next move.
    p.x = std::clamp(p.x + delta * HorizontalMoveScale, limits.x, limits.y);
    SetBodyPosition(p);
}

int PlayerEntity::IndexOf(const TokenEntity& token) const {
    for (size_t i = 0; i < _tokenEntities.size(); ++i)
        if (_tokenEntities[i].Get() == &token) return static_cast<int>(i);
    return -1;
}

void PlayerEntity::AddTokenEntity(TokenEntity& token) {
    // A chip rides in the chain once; a second hand-over of the same chip changes nothing.
    if (IndexOf(token) >= 0) return;
    token.SetAsInPlayer();
    Platform::Transform& t = token.Transform();
    t.SetParent(_playerTokensTransform.Get(), true);
    const int turn = _random->Range(MinChainTurn, MaxChainTurnExclusive);
    t.SetLocalRotation(Platform::Math::Euler({0, 0, static_cast<float>(turn)}) * Platform::Math::Euler({90, 0, 0}));
    _tokenEntities.emplace_back(&token);
    if (_onSpline.size() < _tokenEntities.size()) _onSpline.emplace_back();
    UpdateValueText();
}

// Only takes the token off the list; its state and parent stay as they are. The last token is
// tried first to spare the search, and a token that is not in the chain changes nothing.
void PlayerEntity::RemoveTokenEntity(TokenEntity& token) {
    if (_tokenEntities.empty()) return;
    if (_tokenEntities.back().Get() == &token) {
        _tokenEntities.pop_back();
    } else {
        const int index = IndexOf(token);
        if (index >= 0) _tokenEntities.erase(_tokenEntities.begin() + index);
    }
    UpdateValueText();
}

void PlayerEntity::UpdateTokenEntities(const PlayerSplineEntity& playerSplineEntity) {
    const Platform::Vector3 p = Transform().Position();
    const size_t count = _tokenEntities.size();
    if (_targets.size() < count) _targets.resize(count);
    for (size_t i = 0; i < count; ++i)
        _targets[i] = {p.x, p.y, p.z + FirstTokenDistance + TokenSpacing * static_cast<float>(i)};
    playerSplineEntity.FillSplinePositionsForChain(std::span(_targets.data(), count), std::span(_onSpline.data(), count));
    // Placing a chip moves only the chip, so its parent's frame holds for the whole chain;
    // the slots piled up at the spline's end share one point, worked out once.
    const Platform::Transform* parent = _playerTokensTransform.Get();
    const glm::mat4 toLocal = parent ? parent->WorldToLocalMatrix() : glm::mat4(1.0f);
    Platform::Vector3 world{0, 0, 0}, local{0, 0, 0};
    for (size_t i = 0; i < count; ++i) {
        if (i == 0 || !SameBits(_onSpline[i], _onSpline[i - 1])) {
            world = TokenEntity::ChainPosition(_onSpline[i]);
            local = LocalPoint(toLocal, world);
        }
        if (TokenEntity* token = _tokenEntities[i].Get()) token->UpdateForSpline(world, parent, local);
    }
}

// Everything from the hit token to the far end leaves the chain; the tokens nearer the runner
// stay. With 7 tokens and a hit on index 2, indices 2 and 5 are destroyed, 3, 4 and 6 are
// scattered, and 0 and 1 remain. A hit on the last token destroys just that one.
void PlayerEntity::BreakTokenChain(TokenEntity& tokenEntity) {
    const int k = IndexOf(tokenEntity);
    if (k < 0) return;  // already knocked off (two obstacles in one step) or never in the chain
    const int n = TokenCount();
    if (k == n - 1) {
        tokenEntity.SetAsDestroyed();
        tokenEntity.PlayDestroyAnimation();
        _tokenEntities.pop_back();
    } else {
        // Read once before the loop, so every chip is scattered from the same point.
        const float hitZ = tokenEntity.Transform().Position().z;
        for (int i = k; i < n; ++i) {
            TokenEntity* token = _tokenEntities[static_cast<size_t>(i)].Get();
            if (!token) continue;
            const int j = i - k;
            token->SetAsDestroyed();
            if (j % LostEvery == 0) {
                token->PlayDestroyAnimation();
                continue;
            }
            token->Transform().SetEulerAngles({1, 1, 1});
            const int a = _random->Range(MinScatterX, MaxScatterXExclusive);
            const float d = _random->Range(ScatterMinDistance, ScatterMaxDistance);
            // A hit at z 50 lands chips between z 60 and 70. The fourth chip after the hit one
            // lies at height 0.004.
            const Platform::Vector3 landing{static_cast<float>(a), static_cast<float>(j) * ScatterHeightStep, hitZ + d};
            // The callback runs after the flight, when the token may already be gone, so it holds
            // a Ref and checks it instead of keeping a raw pointer.
            Platform::Ref<TokenEntity> landed(token);
            token->PlayMovingOnPlatformAnimation(landing, [landed] {
                if (TokenEntity* t = landed.Get()) t->SetAsTokenFree();
            });
        }
        // Erased after the loop, because the loop still indexes these slots.
        _tokenEntities.erase(_tokenEntities.begin() + k, _tokenEntities.end());
    }
    UpdateValueText();
}

// Tweens the movement direction, not the speed value. The start direction is taken at the call,
// before the delay, and the delay itself is not scaled.
void PlayerEntity::UpdateSpeedWithAnimation(const Platform::Vector3& to, float duration, float delay,
                                            std::function<void()> beforeCallback,
                                            std::function<void()> afterCallback) {
    Platform::TweenSystem& tweens = Tweens();
    // Durations are authored for the base speed; a runner that is stopped (speed 0)
    // takes them as authored rather than never finishing.
    const float scaled = _speed > 0.0f ? duration * BasePlayerSpeed / _speed : duration;
    const Platform::Vector3 from = _movementDirection;
    Platform::Sequence sequence = tweens.Sequence(this);
    sequence.AppendInterval(delay);
    if (beforeCallback) sequence.AppendCallback(std::move(beforeCallback));
    sequence.Append(tweens.Float(0.0f, 1.0f, scaled, [this, from, to](float v) {
        _movementDirection = from + (to - from) * v;
    }, this));
    if (afterCallback) sequence.AppendCallback(std::move(afterCallback));
}

void PlayerEntity::UpdatePositionXWithAnimation(float positionX, float duration, float delay) {
    Platform::TweenSystem& tweens = Tweens();
    const float from = BodyPosition().x;
    tweens.Sequence(this)
        .AppendInterval(delay)
        .Append(tweens.Float(from, positionX, duration, [this](float x) {
            // The position is read afresh on each update and only x is replaced, so forward
            // progress made during the tween is kept.
            Platform::Vector3 p = BodyPosition();
            p.x = x;
            SetBodyPosition(p);
        }, this));
}

void PlayerEntity::UpdateValueText() {
    const int64_t income = _preferences ? _preferences->Income() : 0;
    const int64_t value = static_cast<int64_t>(TokenCount()) * income;
    // While it is on, the label shows only over a chain: once the chips have gone into a
    // challenge's bet boxes a "$0" over the runner would say nothing.
    if (_valueTextEnabled) ShowValueLabel(!_tokenEntities.empty());
    Platform::TextLabel* label = _valueTMP.Get();
    // The label is refreshed every fixed step; rewriting an unchanged text would cost a
    // string every step for nothing.
    if (!label || value == _shownValue) return;
    label->SetText(Utils::CoinHelper::ToCoinString(value));
    _shownValue = value;
}

void PlayerEntity::EnableValueText() {
    _valueTextEnabled = true;
    ShowValueLabel(!_tokenEntities.empty());
}

void PlayerEntity::DisableValueText() {
    _valueTextEnabled = false;
    ShowValueLabel(false);
}

void PlayerEntity::ShowValueLabel(bool shown) {
    Platform::GameObject* go = _valueGo.Get();
    if (go && go->ActiveSelf() != shown) go->SetActive(shown);
}

void PlayerEntity::TriggerAnimation(int triggerId) {
    const char* name = TriggerName(triggerId);
    // The id is checked before the animator, so a wrong id is reported even on a runner that has
    // none.
    if (!name)
        throw std::invalid_argument("PlayerEntity on '" + GetGameObject().Name() + "': unknown animation trigger id " +
                                    std::to_string(triggerId));
    if (!_animator)
        throw std::logic_error("PlayerEntity on '" + GetGameObject().Name() + "' has no Animator in its subtree");
    _animator->SetTrigger(name);
}

}  // namespace Velmora::Game
