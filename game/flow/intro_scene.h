#pragma once
// Root component of the intro scene; everything it does is the scene framework's.
#include "core/base_scene.h"

namespace Velmora::Game {

class IntroScene final : public Core::BaseScene {};

}  // namespace Velmora::Game
