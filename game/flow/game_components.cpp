/*
 * Fills one registry with the components of the engine, the utilities and the game by calling one
 * register function per area. A component added to an existing area belongs in that area's
 * function; a new area needs a call here.
 */
#include "game/flow/game_components.h"

#include "game/challenges/contest_components.h"
#include "game/challenges/challenge_components.h"
#include "game/flow/flow_components.h"
#include "game/finish/finish_components.h"
#include "game/levels/level_components.h"
#include "game/runner/runner_components.h"
#include "game/ui/ui_components.h"
#include "platform/assets/engine_components.h"
#include "platform/sdk/attribution_sdk_object.h"
#include "utils/utility_components.h"

namespace Velmora::Game {

void RegisterGameComponents(Platform::ComponentRegistry& registry) {
    Platform::RegisterEngineComponents(registry);
    Utils::RegisterUtilityComponents(registry);
    RegisterFlowComponents(registry);
    RegisterLevelComponents(registry);
    RegisterRunnerComponents(registry);
    RegisterContestComponents(registry);
    RegisterFinishComponents(registry);
    RegisterChallengeComponents(registry);
    RegisterUiComponents(registry);
    // Registered under the type's own name constant, so the name is kept in one place.
    registry.Register<Platform::AttributionSdkObject>(Platform::AttributionSdkObject::TypeName);
}

}  // namespace Velmora::Game
