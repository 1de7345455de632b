#pragma once
// The finish's scene components, registered under their class names so level templates
// can place the slot machine and its trigger (its particle effects are the engine's emitters).
namespace Velmora::Platform {
class ComponentRegistry;
}

namespace Velmora::Game {

void RegisterFinishComponents(Platform::ComponentRegistry& registry);

}  // namespace Velmora::Game
