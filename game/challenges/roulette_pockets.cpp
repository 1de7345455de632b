/*
 * Converts pocket numbers to yaws, and points or yaws back to pockets, wrapping each angle into
 * [0, 360) so that extra full turns make no difference.
 */
#include "game/challenges/roulette_pockets.h"

#include <cmath>

namespace Velmora::Game {

namespace {

float Wrap360(float degrees) {
    // fmod keeps the sign of its input: -1454 gives -14, then 346. Adding 360 to a tiny negative
    // can round to 360 itself, which the last line folds to 0.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    return d >= 360.0f ? d - 360.0f : d;
}

}  // namespace

float RoulettePockets::PocketYawDegrees(int pocket) {
    return Wrap360(-(static_cast<float>(BallBaseDegrees) + PocketDegrees * static_cast<float>(pocket)));
}

float RoulettePockets::YawOf(const Platform::Vector3& local) {
    return Wrap360(std::atan2(-local.z, local.x) * Platform::Math::Rad2Deg);
}

int RoulettePockets::PocketAtYaw(float yawDegrees) {
    // Pocket n is centred on -(1454 + 22.5 n): count pockets backwards from pocket 0's centre.
    const float fromPocket0 = Wrap360(PocketYawDegrees(0) - yawDegrees);
    // Adding a half rounds to the nearest centre. An offset of 350 degrees gives 16, which the
    // modulo brings back to pocket 0.
    const int n = static_cast<int>(std::floor(fromPocket0 / PocketDegrees + 0.5f));
    return n % PocketCount;
}

}  // namespace Velmora::Game
