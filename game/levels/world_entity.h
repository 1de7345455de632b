#pragma once
// Root of a world's scene object. The level loader stamps it with the world position it
// was made for, so the next build of the game scene can tell whether it still fits.
#include "core/improved_behaviour.h"

#include <cstdint>

namespace Velmora::Game {

class WorldEntity final : public Core::ImprovedBehaviour {
public:
    int32_t Index() const { return _index; }
    void SetIndex(int32_t value) { _index = value; }

private:
    int32_t _index = 0;
};

}  // namespace Velmora::Game
