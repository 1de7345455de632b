#pragma once
// One shooter of the basketball contest. The shot: the shooting animation starts, a
// second later the ball leaves the hands and flies in one arc to its aim point (the rim
// for a hit; beside and short of it, at height 2, for a miss), then drops under gravity.
#include "core/improved_behaviour.h"
#include "platform/assets/fields.h"
#include "platform/math/math.h"
#include "platform/scene/ref.h"
#include "platform/tween/sequence.h"

#include <cmath>

namespace Velmora::Platform {
class Animator;
class Container;
class Random;
class Rigidbody;
class TweenSystem;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class BasketballPlayerEntity : public Core::ImprovedBehaviour {
public:
    static constexpr float WindUpDuration = 1.0f;  // animation before the ball leaves
    static constexpr float FlightDuration = 1.0f;
    static constexpr float SettleDuration = 0.1f;  // after the drop starts
    static constexpr float HitJumpHeight = 5.0f;
    static constexpr float MissJumpHeight = 10.0f;
    static constexpr float MissHeight = 2.0f;      // world height a missed ball flies to
    static constexpr float MissSpread = 0.5f;      // how far off the rim a miss lands at most
    static constexpr float DropSpeed = 5.0f;       // downwards, when the flight ends

    // Where a miss flies: from the rim's world point and a unit direction in the ground
    // plane (x, z), off to the side by up to half a unit and never beyond the rim.
    static Platform::Vector3 MissAimPoint(const Platform::Vector3& target, const Platform::Vector2& direction) {
        return {target.x + MissSpread * direction.x, MissHeight, target.z - std::abs(MissSpread * direction.y)};
    }

    static void Describe(Platform::Fields<BasketballPlayerEntity>& f);
    void Inject(Platform::Container& container);

    // The whole shot as one sequence bound to this shooter (2.1 s).
    Platform::Sequence Shoot(const Platform::Vector3& target, bool success);

    Platform::Rigidbody* BallRigidBody() const { return _ballRigidBody.Get(); }
    Platform::Animator* Animator() const { return _animator; }

protected:
    void Awake() override;

private:
    Platform::Ref<Platform::Rigidbody> _ballRigidBody;
    Platform::Animator* _animator = nullptr;    // on our own object
    Platform::TweenSystem* _tweens = nullptr;   // the application's
    Platform::Random* _random = nullptr;        // the application's
};

}  // namespace Velmora::Game
