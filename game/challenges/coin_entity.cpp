/*
 * Throws a coin with a seeded random spin and reads which side is up. Inject supplies the random
 * source and Awake caches the body; both must have run before Throw. IsSleeping needs only the
 * body, while the face is read from the rotation alone.
 */
#include "game/challenges/coin_entity.h"

#include <stdexcept>
#include <string>

#include "game/challenges/scene_path.h"
#include "platform/app/random.h"
#include "platform/di/container.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "utils/random_helper.h"

namespace Velmora::Game {

using Platform::Math::Up;
using Platform::Vector3;

void CoinEntity::Inject(Platform::Container& c) { _random = &c.Resolve<Platform::Random>(); }

void CoinEntity::Awake() {
    ImprovedBehaviour::Awake();
    _rigidbody = Platform::Ref<Platform::Rigidbody>(GetComponent<Platform::Rigidbody>());
}

void CoinEntity::Throw() {
    Platform::Rigidbody& body = RequireBody("Throw");
    // Both checks come before the first change to the body, so a refused throw leaves its gravity
    // and velocity as they were.
    if (!_random) throw std::logic_error("CoinEntity on '" + ScenePath(GetGameObject()) + "': Throw() before injection");
    body.SetUseGravity(true);
    body.SetVelocity(Up * _random->Range(MinThrowSpeed, MaxThrowSpeed));
    // Drawn one after another (two independent signs) so a seed always gives the same flip.
    const float flip = _random->Range(MinFlipSpin, MaxFlipSpin);
    const float flipSign = static_cast<float>(Utils::RandomHelper::Sign(*_random));
    const float wobble = _random->Range(MinWobble, MaxWobble);
    const float wobbleSign = static_cast<float>(Utils::RandomHelper::Sign(*_random));
    const Vector3 left = -Platform::Math::Right;
    // A negative sign reverses the turn without changing its speed.
    body.SetAngularVelocity(Platform::Math::Forward * (flip * flipSign) + left * (wobble * wobbleSign));
}

bool CoinEntity::IsSleeping() const { return RequireBody("IsSleeping").IsSleeping(); }

int CoinEntity::GetFaceIndex() const { return FaceIndexOf(Transform().Rotation()); }

int CoinEntity::FaceIndexOf(const Platform::Quaternion& rotation) {
    const Vector3 up = rotation * Up;
    // For unit vectors the cross length is the sine of the tilt: 20 degrees gives 0.34 and passes,
    // 90 degrees gives 1 and reads as 0. It cannot tell up from down, so the dot product's sign
    // decides: a coin turned right over gives -1 and face 1.
    if (glm::length(glm::cross(Up, up)) >= FlatCrossLimit) return 0;
    return glm::dot(Up, up) > 0 ? 0 : 1;
}

Platform::Rigidbody& CoinEntity::RequireBody(const char* operation) const {
    if (!_rigidbody)
        throw std::logic_error("CoinEntity on '" + ScenePath(GetGameObject()) + "': " + operation +
                               "() needs a Rigidbody on the coin's own object");
    return *_rigidbody;
}

}  // namespace Velmora::Game
