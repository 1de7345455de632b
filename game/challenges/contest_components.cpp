/*
 * Fills a component registry with the contest challenge types and the types of the figures and
 * props that take part in them, pairing each class with a text name.
 */
#include "game/challenges/contest_components.h"

#include "game/challenges/basketball_challenge_entity.h"
#include "game/challenges/basketball_player_entity.h"
#include "game/challenges/beverage_challenge.h"
#include "game/challenges/beverage_man_entity.h"
#include "game/challenges/bowling_ball_entity.h"
#include "game/challenges/bowling_challenge_entity.h"
#include "game/challenges/chess_challenge_entity.h"
#include "game/challenges/sausage_challenge.h"
#include "game/challenges/sausage_kid_entity.h"
#include "game/challenges/strong_man_challenge_entity.h"
#include "game/challenges/strong_man_entity.h"
#include "game/challenges/woman_entity.h"
#include "game/challenges/woman_fight_challenge_entity.h"
#include "platform/assets/component_registry.h"

namespace Velmora::Game {

// Each string is the key for its type and is spelled like the class. The compiler does not check
// that the two agree, so renaming a class leaves its key unchanged, and changing a key breaks
// templates that still use the old name. A new contest type needs both its include above and a
// line here. The calls do not depend on one another's results.
void RegisterContestComponents(Platform::ComponentRegistry& registry) {
    registry.Register<BasketballChallengeEntity>("BasketballChallengeEntity");
    registry.Register<BeverageChallenge>("BeverageChallenge");
    registry.Register<BowlingChallengeEntity>("BowlingChallengeEntity");
    registry.Register<ChessChallengeEntity>("ChessChallengeEntity");
    registry.Register<SausageChallenge>("SausageChallenge");
    registry.Register<StrongManChallengeEntity>("StrongManChallengeEntity");
    registry.Register<WomanFightChallengeEntity>("WomanFightChallengeEntity");
    registry.Register<BasketballPlayerEntity>("BasketballPlayerEntity");
    registry.Register<BeverageManEntity>("BeverageManEntity");
    registry.Register<BowlingBallEntity>("BowlingBallEntity");
    registry.Register<SausageKidEntity>("SausageKidEntity");
    registry.Register<StrongManEntity>("StrongManEntity");
    registry.Register<WomanEntity>("WomanEntity");
}

}  // namespace Velmora::Game
