/*
 * Gives a die a random start pose, throws it with a random spin and reads the face on top from its
 * rotation. Inject must come before Throw, and before Awake if the start pose is to be random;
 * Awake also caches the body that Throw and IsSleeping need.
 */
#include "game/challenges/dice_entity.h"

#include <stdexcept>
#include <string>

#include "game/challenges/scene_path.h"
#include "platform/app/random.h"
#include "platform/di/container.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "utils/random_helper.h"

namespace Velmora::Game {

using Platform::Math::Up;
using Platform::Vector3;

// Euler angles in degrees. The order does not follow the face numbers: the first pose shows 1 and
// the third, a half turn about x, shows 6.
const std::array<Vector3, 6> DiceEntity::Rotations{
    Vector3{0, 0, 0}, Vector3{90, 0, 0}, Vector3{180, 0, 0}, Vector3{270, 0, 0}, Vector3{0, 0, 90}, Vector3{0, 0, 270},
};

void DiceEntity::Inject(Platform::Container& c) { _random = &c.Resolve<Platform::Random>(); }

void DiceEntity::Awake() {
    _rigidbody = Platform::Ref<Platform::Rigidbody>(GetComponent<Platform::Rigidbody>());
    // Range must leave out its upper bound here, since the valid indexes are 0 to 5. Without a
    // random source the die keeps the pose it already has.
    if (_random)
        GetTransform().SetLocalEulerAngles(Rotations[static_cast<size_t>(_random->Range(0, static_cast<int>(Rotations.size())))]);
}

void DiceEntity::Throw() {
    Platform::Rigidbody& body = RequireBody("Throw");
    if (!_random) throw std::logic_error("DiceEntity on '" + ScenePath(GetGameObject()) + "': Throw() before injection");
    body.SetVelocity(Up * ThrowSpeed);
    // Drawn one after another so a seed always gives the same spin.
    const Vector3 axis = _random->OnUnitSphere();
    const float speed = _random->Range(MinSpin, MaxSpin);
    const float sign = static_cast<float>(Utils::RandomHelper::Sign(*_random));
    // The axis has length 1, so the spin rate stays between MinSpin and MaxSpin and the sign only
    // reverses it.
    body.SetAngularVelocity(axis * speed * sign);
}

bool DiceEntity::IsSleeping() const { return RequireBody("IsSleeping").IsSleeping(); }

int DiceEntity::GetDiceNumber() const { return DiceNumberOf(GetTransform().Rotation()); }

int DiceEntity::DiceNumberOf(const Platform::Quaternion& rotation) {
    // The cross length is the sine of the angle to vertical, the same for an axis pointing up or
    // down; the dot products below tell these apart.
    const auto upright = [](const Vector3& axis) { return glm::length(glm::cross(Up, axis)) < UprightCrossLimit; };
    const Vector3 right = rotation * Platform::Math::Right;
    const Vector3 up = rotation * Up;
    const Vector3 forward = rotation * Platform::Math::Forward;
    // The three axes are at right angles, so when one is within 30 degrees of vertical the others
    // are at least 60 away. At most one test can pass, and their order does not affect the result.
    // A die balanced on an edge at 45 degrees gives about 0.71 for its nearest axes, fails all
    // three and reads as 0.
    if (upright(right)) return glm::dot(Up, right) > 0 ? 4 : 2;
    if (upright(up)) return glm::dot(Up, up) > 0 ? 1 : 6;
    if (upright(forward)) return glm::dot(Up, forward) > 0 ? 5 : 3;
    return 0;
}

Platform::Rigidbody& DiceEntity::RequireBody(const char* operation) const {
    if (!_rigidbody)
        throw std::logic_error("DiceEntity on '" + ScenePath(GetGameObject()) + "': " + operation +
                               "() needs a Rigidbody on the die's own object");
    return *_rigidbody;
}

}  // namespace Velmora::Game
