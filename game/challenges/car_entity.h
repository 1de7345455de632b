#pragma once
// Marks a car of the car race; the race places and turns its node on the road.
#include "core/improved_behaviour.h"

namespace Velmora::Game {

class CarEntity final : public Core::ImprovedBehaviour {};

}  // namespace Velmora::Game
