/*
 * Binds both finish component types to name strings; the strings are plain literals, so renaming a
 * class leaves them unchanged.
 */
#include "game/finish/finish_components.h"

#include "game/finish/finish_block_entity.h"
#include "game/finish/finish_trigger_entity.h"
#include "platform/assets/component_registry.h"

namespace Velmora::Game {

void RegisterFinishComponents(Platform::ComponentRegistry& registry) {
    registry.Register<FinishBlockEntity>("FinishBlockEntity");
    registry.Register<FinishTriggerEntity>("FinishTriggerEntity");
}

}  // namespace Velmora::Game
