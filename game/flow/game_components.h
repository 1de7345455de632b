#pragma once
#include "platform/assets/component_registry.h"

namespace Velmora::Game {

// Every component the game's templates may name: the engine's and the game's own.
void RegisterGameComponents(Platform::ComponentRegistry& registry);

}  // namespace Velmora::Game
