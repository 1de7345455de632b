#pragma once
#include "platform/assets/component_registry.h"

namespace Velmora::Game {

// The betting challenges' components: the shared parts and every challenge type. Each
// type adds its registration line here.
void RegisterChallengeComponents(Platform::ComponentRegistry& registry);

}  // namespace Velmora::Game
