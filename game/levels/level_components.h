#pragma once
// Makes the level catalogue's components available to templates under their class names.
namespace Velmora::Platform {
class ComponentRegistry;
}

namespace Velmora::Game {

// WorldEntity, LevelLoaderSystemInstaller.
void RegisterLevelComponents(Platform::ComponentRegistry& registry);

}  // namespace Velmora::Game
