/*
 * Builds a shot as one tween sequence in which a hit and a miss differ only in aim point and arc
 * height. The tween carries the ball to its aim, and gravity is switched on only when the flight
 * has ended. Inject must have run before Shoot, and the caller can read the shot's length from the
 * returned sequence.
 */
#include "game/challenges/basketball_player_entity.h"

#include "platform/animation/animator.h"
#include "platform/app/random.h"
#include "platform/di/container.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_system.h"
#include "utils/random_helper.h"

#include <stdexcept>

namespace Velmora::Game {

void BasketballPlayerEntity::Describe(Platform::Fields<BasketballPlayerEntity>& f) {
    f.Field("_ballRigidBody", &BasketballPlayerEntity::_ballRigidBody);
}

void BasketballPlayerEntity::Inject(Platform::Container& container) {
    _tweens = &container.Resolve<Platform::TweenSystem>();
    _random = &container.Resolve<Platform::Random>();
}

void BasketballPlayerEntity::Awake() {
    ImprovedBehaviour::Awake();
    _animator = GetComponent<Platform::Animator>();
}

// Throws std::logic_error when the services or the ball are lacking, before any sequence is
// created.
Platform::Sequence BasketballPlayerEntity::Shoot(const Platform::Vector3& target, bool success) {
    if (!_tweens || !_random)
        throw std::logic_error("BasketballPlayerEntity on '" + GetGameObject().Name() + "' was not injected");
    Platform::Rigidbody* ball = _ballRigidBody.Get();
    if (!ball) throw std::logic_error("BasketballPlayerEntity on '" + GetGameObject().Name() + "' has no ball");

    // Only a miss draws a random direction. With the rim at (0, 3, 10) and direction (0.6, 0.8)
    // the ball goes to (0.3, 2, 9.6).
    const Platform::Vector3 aim = success ? target : MissAimPoint(target, Utils::RandomHelper::OnUnitCircle(*_random));
    const float height = success ? HitJumpHeight : MissJumpHeight;
    Platform::Ref<Platform::Rigidbody> body(ball);
    Platform::Animator* animator = _animator;  // on our object: lives as long as the sequence bound to us

    Platform::Sequence shot = _tweens->Sequence(this);
    shot.AppendCallback([animator] {
            if (animator) animator->SetEnabled(true);
        })
        .AppendInterval(WindUpDuration)
        .AppendCallback([body] {
            // Taken off its parent before the flight, so that the animated hands no longer carry
            // the ball along.
            if (body) body->GetTransform().SetParent(nullptr, true);
        })
        .Append(_tweens->Jump(ball->GetTransform(), aim, height, 1, FlightDuration).SetEase(Platform::Ease::Linear))
        .AppendCallback([body] {
            if (!body) return;
            body->SetUseGravity(true);
            // Starts the drop at 5 units per second instead of letting the ball fall from rest.
            body->SetVelocity({0, -DropSpeed, 0});
        })
        .AppendInterval(SettleDuration);
    return shot;
}

}  // namespace Velmora::Game
