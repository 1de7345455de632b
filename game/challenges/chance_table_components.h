#pragma once
#include "platform/assets/component_registry.h"

namespace Velmora::Game {

// The casino-table challenges' own components: dice, coin and their challenges.
void RegisterChanceTableComponents(Platform::ComponentRegistry& registry);

}  // namespace Velmora::Game
