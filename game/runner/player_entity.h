#pragma once
// The runner: moves forward on its own along MovementDirection at its speed, is steered
// sideways by the level controller's finger moves, and holds the chain of tokens that
// rides ahead of it on the player spline. Its label shows the run's value: chain length
// times the income upgrade.
#include "core/improved_behaviour.h"
#include "platform/assets/fields.h"
#include "platform/scene/ref.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace Velmora::Platform {
class Animator;
class Container;
class GameObject;
class Random;
class Rigidbody;
class TextLabel;
class TweenSystem;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class IHyperCasualPreferencesManager;
class PlayerSplineEntity;
class TokenEntity;

class PlayerEntity : public Core::ImprovedBehaviour {
public:
    enum class State { Playing = 0, Stopped = 1 };

    // The speed every authored duration of the runner's tweens assumes.
    static constexpr float BasePlayerSpeed = 12.0f;
    // Animation trigger ids; TriggerName gives the animator's trigger name.
    static constexpr int TriggerPunch = 0;
    static constexpr int TriggerIdle = 1;
    static const char* TriggerName(int triggerId);
    // The runner's figure shows a run while this bool of its animator is set: the player
    // sets it every fixed step from whether it moves (when the controller declares it).
    static constexpr const char* RunningParameter = "Running";
    static constexpr float RunningMinSpeed = 0.5f;  // units per second

    // Steering: one unit of the controller's finger delta moves the runner this far.
    static constexpr float HorizontalMoveScale = 0.01f;
    // The first chain token aims this far ahead of the runner, each further one this much more.
    static constexpr float FirstTokenDistance = 2.0f;
    static constexpr float TokenSpacing = 0.5f;
    // The controller's finger rule: a frame's horizontal finger delta (resolution-
    // independent units) × HorizontalFingerMultiplier, clamped to ±MaxHorizontalFingerDelta.
    static float HorizontalDeltaFromFinger(float fingerDeltaX);

    static void Describe(Platform::Fields<PlayerEntity>& f);
    void Inject(Platform::Container& container);

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    const Platform::Vector3& MovementDirection() const { return _movementDirection; }
    void SetMovementDirection(const Platform::Vector3& direction) { _movementDirection = direction; }
    State CurrentState() const { return _currentState; }
    void SetCurrentState(State state) { _currentState = state; }
    Platform::Rigidbody* Rigidbody() const { return _rigidbody; }
    Platform::Animator* Animator() const { return _animator.Get(); }
    Platform::Transform* PlayerTokensTransform() const { return _playerTokensTransform.Get(); }

    void MoveHorizontally(float delta);

    void AddTokenEntity(TokenEntity& token);
    void RemoveTokenEntity(TokenEntity& token);
    int TokenCount() const { return static_cast<int>(_tokenEntities.size()); }
    // Slot `index` of the chain (0 nearest the runner); null once its token is gone.
    TokenEntity* GetTokenEntity(int index) const { return _tokenEntities.at(static_cast<size_t>(index)).Get(); }
    int SampleCount() const { return static_cast<int>(_onSpline.size()); }

    void UpdateTokenEntities(const PlayerSplineEntity& playerSplineEntity);
    void BreakTokenChain(TokenEntity& tokenEntity);

    void UpdateSpeedWithAnimation(const Platform::Vector3& to, float duration, float delay,
                                  std::function<void()> beforeCallback = nullptr,
                                  std::function<void()> afterCallback = nullptr);
    void UpdatePositionXWithAnimation(float positionX, float duration, float delay);

    void UpdateValueText();
    // Turns the value label on (shown while the chain holds a chip) or off.
    void EnableValueText();
    void DisableValueText();
    void TriggerAnimation(int triggerId);

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    Platform::TweenSystem& Tweens() const;
    Platform::Vector3 BodyPosition() const;
    void SetBodyPosition(const Platform::Vector3& position);
    int IndexOf(const TokenEntity& token) const;
    void ShowValueLabel(bool shown);

    float _speed = 8.0f;
    Platform::Ref<Platform::Transform> _playerTokensTransform;
    Platform::Ref<Platform::GameObject> _valueGo;
    Platform::Ref<Platform::TextLabel> _valueTMP;
    bool _valueTextEnabled = false;

    Platform::Vector3 _movementDirection{0, 0, 0};
    State _currentState = State::Playing;
    Platform::Rigidbody* _rigidbody = nullptr;  // on our own object
    Platform::Ref<Platform::Animator> _animator;  // in our subtree: a child may go before us
    bool _animatorShowsRunning = false;         // its controller declares RunningParameter
    std::vector<Platform::Ref<TokenEntity>> _tokenEntities;
    std::vector<Platform::Vector3> _onSpline;      // each slot's spline point; one per slot ever used, never shrinks
    std::vector<Platform::Vector3> _targets;       // where each slot wants to be; never shrinks
    int64_t _shownValue = std::numeric_limits<int64_t>::min();  // the value the label shows

    IHyperCasualPreferencesManager* _preferences = nullptr;  // application service
    Platform::TweenSystem* _tweens = nullptr;
    Platform::Random* _random = nullptr;
};

}  // namespace Velmora::Game
