#pragma once
// Registers the runner's scene components under their class names, so templates can use them.
namespace Velmora::Platform {
class ComponentRegistry;
}

namespace Velmora::Game {

void RegisterRunnerComponents(Platform::ComponentRegistry& registry);

}  // namespace Velmora::Game
