/*
 * Pairs challenge component classes with the text names they are registered under. Each name is a
 * literal that matches its class name, and the includes above supply the class definitions that
 * the template calls use.
 */
#include "game/challenges/challenge_components.h"

#include "game/challenges/car_race_challenge_entity.h"
#include "game/challenges/challenge_composition_entity.h"
#include "game/challenges/challenge_offer_composition_holder_entity.h"
#include "game/challenges/coin_entity.h"
#include "game/challenges/coin_flip_challenge_entity.h"
#include "game/challenges/dice_challenge_entity.h"
#include "game/challenges/dice_entity.h"
#include "game/challenges/dog_race_challenge_entity.h"
#include "game/challenges/horse_race_challenge_entity.h"
#include "game/challenges/horse_race_marketing_challenge_entity.h"
#include "game/challenges/human_race_challenge_entity.h"
#include "game/challenges/lens_entity.h"
#include "game/challenges/race_runner_entity.h"
#include "game/challenges/roulette_challenge_entity.h"
#include "game/challenges/roulette_marketing_challenge_entity.h"

namespace Velmora::Game {

// The compiler does not compare a literal with its class, so renaming a class leaves the
// registered name as it was until the text is edited too.
void RegisterChallengeComponents(Platform::ComponentRegistry& registry) {
    // Shared parts.
    registry.Register<LensEntity>("LensEntity");
    registry.Register<ChallengeCompositionEntity>("ChallengeCompositionEntity");
    registry.Register<ChallengeOfferCompositionHolderEntity>("ChallengeOfferCompositionHolderEntity");

    // Races.
    registry.Register<CarRaceChallengeEntity>("CarRaceChallengeEntity");
    registry.Register<DogRaceChallengeEntity>("DogRaceChallengeEntity");
    registry.Register<HorseRaceChallengeEntity>("HorseRaceChallengeEntity");
    registry.Register<HumanRaceChallengeEntity>("HumanRaceChallengeEntity");
    // The marketing variant is a type of its own with its own name, registered beside the plain
    // horse race rather than replacing it.
    registry.Register<HorseRaceMarketingChallengeEntity>("HorseRaceMarketingChallengeEntity");
    // CarEntity's definition arrives through car_race_challenge_entity.h, which includes
    // car_entity.h.
    registry.Register<CarEntity>("CarEntity");
    registry.Register<DogEntity>("DogEntity");
    registry.Register<HorseEntity>("HorseEntity");
    registry.Register<HumanEntity>("HumanEntity");

    // Chance tables.
    registry.Register<DiceEntity>("DiceEntity");
    registry.Register<DiceChallengeEntity>("DiceChallengeEntity");
    // RegisterChanceTableComponents registers this same pair, as it does DiceEntity, so a rename
    // has to be made in both places.
    registry.Register<CoinEntity>("CoinEntity");
    registry.Register<CoinFlipChallengeEntity>("CoinFlipChallengeEntity");
    registry.Register<RouletteChallengeEntity>("RouletteChallengeEntity");
    registry.Register<RouletteMarketingChallengeEntity>("RouletteMarketingChallengeEntity");

    // Contests.
}

}  // namespace Velmora::Game
