#pragma once
// Registers the game's screens and UI entities, and the engine's UI components their
// templates are made of, under their class names.
namespace Velmora::Platform {
class ComponentRegistry;
}

namespace Velmora::Game {

void RegisterUiComponents(Platform::ComponentRegistry& registry);

}  // namespace Velmora::Game
