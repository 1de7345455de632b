/*
 * Scales a vector to length 1, testing for lengths under Epsilon before it divides.
 */
#include "utils/random_helper.h"

#include <glm/geometric.hpp>

namespace Velmora::Utils {

Platform::Vector2 RandomHelper::NormalizedOrZero(Platform::Vector2 v) {
    const float length = glm::length(v);
    return length < Platform::Math::Epsilon ? Platform::Vector2{0.0f, 0.0f} : v / length;
}

}  // namespace Velmora::Utils
