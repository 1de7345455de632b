#pragma once
// One die of the dice challenge: a rigid body that is thrown straight up with a random
// spin and read from the face that ends on top.
#include <array>

#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace Velmora::Platform {
class Container;
class Random;
class Rigidbody;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class DiceEntity final : public Platform::Component {
public:
    // Start poses, one per face on top, so each throw starts from a random face.
    static const std::array<Platform::Vector3, 6> Rotations;
    // A face counts as up when its axis is within 30 degrees of vertical (|up x axis| < 0.5).
    static constexpr float UprightCrossLimit = 0.5f;
    static constexpr float ThrowSpeed = 8.0f;                 // units per second, straight up
    static constexpr float MinSpin = 30.0f, MaxSpin = 35.0f;  // radians per second

    void Inject(Platform::Container& c);

    // Straight up at ThrowSpeed, spinning about a random axis.
    void Throw();
    bool IsSleeping() const;
    // The face on top, 1 to 6, or 0 when the die rests tilted (on an edge, against a wall).
    int GetDiceNumber() const;
    // The same reading for any pose: what a die turned by `rotation` shows.
    static int DiceNumberOf(const Platform::Quaternion& rotation);

    Platform::Rigidbody* Body() const { return _rigidbody.Get(); }

private:
    void Awake() override;
    Platform::Rigidbody& RequireBody(const char* operation) const;

    Platform::Ref<Platform::Rigidbody> _rigidbody;
    Platform::Random* _random = nullptr;  // the application's, which outlives every level
};

}  // namespace Velmora::Game
