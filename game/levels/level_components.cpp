/*
 * Registers two components by name; LevelPreview searches scene files for the string
 * LevelLoaderSystemInstaller, so that name must stay the same in both places.
 */
#include "game/levels/level_components.h"

#include "game/levels/level_loader_system_installer.h"
#include "game/levels/world_entity.h"
#include "platform/assets/component_registry.h"

namespace Velmora::Game {

void RegisterLevelComponents(Platform::ComponentRegistry& registry) {
    registry.Register<WorldEntity>("WorldEntity");
    registry.Register<LevelLoaderSystemInstaller>("LevelLoaderSystemInstaller");
}

}  // namespace Velmora::Game
