#include "game/challenges/challenge_components.h"

#include "game/challenges/challenge_composition_entity.h"
#include "game/challenges/challenge_offer_composition_holder_entity.h"
#include "game/challenges/lens_entity.h"

namespace Velmora::Game {

void RegisterChallengeComponents(Platform::ComponentRegistry& registry) {
    // Shared parts.
    registry.Register<LensEntity>("LensEntity");
    registry.Register<ChallengeCompositionEntity>("ChallengeCompositionEntity");
    registry.Register<ChallengeOfferCompositionHolderEntity>("ChallengeOfferCompositionHolderEntity");

    // Races.

    // Chance tables.

    // Contests.
}

}  // namespace Velmora::Game
