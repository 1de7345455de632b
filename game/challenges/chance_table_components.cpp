/*
 * Registers the dice and coin components by name, the same two pairs that
 * RegisterChallengeComponents adds.
 */
#include "game/challenges/chance_table_components.h"

#include "game/challenges/coin_entity.h"
#include "game/challenges/dice_entity.h"

namespace Velmora::Game {

void RegisterChanceTableComponents(Platform::ComponentRegistry& registry) {
    registry.Register<DiceEntity>("DiceEntity");
    registry.Register<CoinEntity>("CoinEntity");
}

}  // namespace Velmora::Game
