#pragma once
#include "platform/assets/component_registry.h"

namespace Velmora::Game {

// The scene roots, installers and views of the intro and game scenes.
void RegisterFlowComponents(Platform::ComponentRegistry& registry);

}  // namespace Velmora::Game
