#pragma once
// The coin of the coin flip: a rigid body that may rest without gravity until it is
// thrown, spinning fast about the forward axis, and is read from the side that ends up.
#include "core/improved_behaviour.h"
#include "platform/math/math.h"
#include "platform/scene/ref.h"

namespace Velmora::Platform {
class Container;
class Random;
class Rigidbody;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class CoinEntity final : public Core::ImprovedBehaviour {
public:
    // The coin counts as flat when its axis is within 30 degrees of vertical (|up x axis| < 0.5).
    static constexpr float FlatCrossLimit = 0.5f;
    static constexpr float MinThrowSpeed = 12.0f, MaxThrowSpeed = 14.0f;  // units per second, up
    static constexpr float MinFlipSpin = 7200.0f, MaxFlipSpin = 9600.0f;  // rad/s about forward
    static constexpr float MinWobble = 5.0f, MaxWobble = 30.0f;           // rad/s about left

    void Inject(Platform::Container& c);

    // Gravity on, up with a random speed, a flip about forward and a wobble about left. The
    // body's own angular-speed limit cuts the flip down.
    void Throw();
    bool IsSleeping() const;
    // 1 when the coin lies flat with its up side down; 0 when it faces up or rests tilted.
    int GetFaceIndex() const;
    // The same reading for any pose.
    static int FaceIndexOf(const Platform::Quaternion& rotation);

    Platform::Rigidbody* Body() const { return _rigidbody.Get(); }

private:
    void Awake() override;
    Platform::Rigidbody& RequireBody(const char* operation) const;

    Platform::Ref<Platform::Rigidbody> _rigidbody;
    Platform::Random* _random = nullptr;  // the application's, which outlives every level
};

}  // namespace Velmora::Game
