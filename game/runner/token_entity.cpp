/*
 * Moves a chip through its states and plays the tweens that carry it off the track or to a target.
 * State changes go through Apply, which keeps the state, the physics layer and the collider in
 * step. A free chip touched by the runner or its chain only announces this on the signal bus;
 * changing its state is left to whoever handles the signal. Inject has to come before contacts and
 * animations, because they use the services it stores.
 */
#include "game/runner/token_entity.h"

#include "game/shared/game_scene_signals.h"
#include "game/shared/layer_names.h"
#include "platform/app/random.h"
#include "platform/di/container.h"
#include "platform/di/signal_bus.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_system.h"
#include "utils/random_helper.h"

#include <stdexcept>
#include <utility>

namespace Velmora::Game {

void TokenEntity::Inject(Platform::Container& container) {
    _signalBus = &container.Resolve<Platform::SignalBus>();
    _tweens = &container.Resolve<Platform::TweenSystem>();
    _random = &container.Resolve<Platform::Random>();
}

void TokenEntity::Awake() {
    ImprovedBehaviour::Awake();
    _collider = GetComponent<Platform::Collider>();
    if (!_collider)
        throw std::logic_error("TokenEntity on '" + GetGameObject().Name() + "' needs a collider on the same object");
    // A chip starts out free, so an owner that wants another state must set it after Awake, or
    // this call overwrites it.
    SetAsTokenFree();
}

void TokenEntity::Apply(State state, int layer, bool colliderEnabled, bool isTrigger) {
    _currentState = state;
    GetGameObject().SetLayer(layer);
    // Before Awake the collider is still null, and then only the state and layer change.
    if (_collider) {
        // The trigger flag is set first, so a collider being switched on is never enabled in its
        // old mode.
        _collider->SetIsTrigger(isTrigger);
        _collider->SetEnabled(colliderEnabled);
    }
}

void TokenEntity::SetAsTokenFree() { Apply(State::Free, LayerNames::TOKEN_FREE_INT, true, true); }
// A grouped chip shares the free layer but has its collider off, so it can't be picked up on its
// own.
void TokenEntity::SetAsInGroup() { Apply(State::InGroup, LayerNames::TOKEN_FREE_INT, false, false); }
void TokenEntity::SetAsInPlayer() { Apply(State::InPlayer, LayerNames::TOKEN_INT, true, false); }

void TokenEntity::SetAsDestroyed() {
    Apply(State::Destroyed, LayerNames::DEFAULT_INT, false, false);
    // Without a parent, the chip is no longer carried along by whatever held it.
    Transform().SetParent(nullptr, true);
}

void TokenEntity::UpdateForSpline(const Platform::SplineSample& sample) { Transform().SetPosition(ChainPosition(sample.position)); }

void TokenEntity::UpdateForSpline(const Platform::Vector3& world, const Platform::Transform* parent,
                                  const Platform::Vector3& local) {
    Platform::Transform& t = Transform();
    // What SetPosition does, without working the parent's frame out again.
    if (parent && t.Parent() == parent)
        t.SetLocalPosition(local);
    else
        t.SetPosition(world);
}

void TokenEntity::OnTriggerEnter(Platform::Collider& other) {
    if (_currentState != State::Free) return;
    const int layer = other.GetGameObject().Layer();
    // Chips already in the chain collect too, not just the runner.
    if (layer != LayerNames::PLAYER_INT && layer != LayerNames::TOKEN_INT) return;
    // Switched off before the signal, so touching several chain chips doesn't announce the same
    // pick-up twice. It stays off until a later state change enables it.
    _collider->SetEnabled(false);
    _signalBus->Fire(TokenTriggeredSignal(this));
}

Platform::TweenSystem& TokenEntity::Tweens() const {
    if (!_tweens) throw std::logic_error("TokenEntity on '" + GetGameObject().Name() + "' was not injected");
    return *_tweens;
}

void TokenEntity::PlayDestroyAnimation() {
    Platform::Random& rng = *_random;
    Platform::Transform& t = Transform();
    // The generator is shared across the application, so adding or reordering draws here shifts
    // the results of later ones.
    const int r = rng.Range(16, 24);
    const int s = Utils::RandomHelper::Sign(rng);
    const int f = rng.Range(2, 8);
    const int height = rng.Range(4, 6);
    const float jumpDuration = rng.Range(1.5f, 2.5f);
    const int q = rng.Range(3, 6);
    const int s2 = Utils::RandomHelper::Sign(rng);
    // With r 20, s -1 and f 5, the chip lands 20 units to the left and 5 further forward.
    const Platform::Vector3 end = t.Position() + Platform::Math::Right * static_cast<float>(r * s) +
                                  Platform::Math::Forward * static_cast<float>(f);

    Platform::TweenSystem& tweens = Tweens();
    Platform::GameObject* self = &GetGameObject();
    tweens.Sequence(this)
        .Append(tweens.Jump(t, end, static_cast<float>(height), 1, jumpDuration))
        .Join(tweens.RotateLocal(t, {0, 0, static_cast<float>(q * s2) * 360.0f}, 5.0f, Platform::RotateMode::FullAngle))
        .OnComplete([self] { Platform::Object::Destroy(self); });
}

void TokenEntity::PlayMovingOnPlatformAnimation(const Platform::Vector3& position, std::function<void()> onComplete) {
    Platform::Random& rng = *_random;
    Platform::Transform& t = Transform();
    const int height = rng.Range(4, 6);
    const float jumpDuration = rng.Range(0.5f, 0.75f);
    Platform::TweenSystem& tweens = Tweens();
    tweens.Sequence(this)
        .Append(tweens.Jump(t, position, static_cast<float>(height), 1, jumpDuration))
        .Join(tweens.RotateLocal(t, {0, 0, 0}, 0.5f, Platform::RotateMode::Shortest))
        .OnComplete([callback = std::move(onComplete)] {
            if (callback) callback();
        });
}

void TokenEntity::PlayMoveIntoSlotAnimation(const Platform::Vector3& target) {
    Platform::Transform& t = Transform();
    Platform::TweenSystem& tweens = Tweens();
    Platform::GameObject* self = &GetGameObject();
    tweens.Sequence(this)
        .Append(tweens.Move(t, target, 1.0f))
        .Join(tweens.Rotate(t, {0, 0, 0}, 0.25f, Platform::RotateMode::Shortest))
        .OnComplete([self] { Platform::Object::Destroy(self); });
}

}  // namespace Velmora::Game
