#pragma once
// The game scene's signals: small immutable records, each routed to one handler of
// the level controller.
#include "game/shared/challenge_result_type.h"

namespace Velmora::Game {

class BaseChallengeEntity;
class LensEntity;
class TokenEntity;
class TokenGroupEntity;

// The level and the world are in place.
struct LevelLoadedSignal {};

// An obstacle touched a chain token.
struct ObstacleTriggeredSignal {
    explicit ObstacleTriggeredSignal(Game::TokenEntity* token) : TokenEntity(token) {}
    Game::TokenEntity* const TokenEntity;
};

// A free token touched the runner or a chain token.
struct TokenTriggeredSignal {
    explicit TokenTriggeredSignal(Game::TokenEntity* token) : TokenEntity(token) {}
    Game::TokenEntity* const TokenEntity;
};

// A token group touched the runner or a chain token.
struct TokenGroupTriggeredSignal {
    explicit TokenGroupTriggeredSignal(Game::TokenGroupEntity* group) : TokenGroupEntity(group) {}
    Game::TokenGroupEntity* const TokenGroupEntity;
};

// A chain token entered a lens and became a bet.
struct LensTriggeredByTokenSignal {
    LensTriggeredByTokenSignal(BaseChallengeEntity* challenge, Game::LensEntity* lens, Game::TokenEntity* token)
        : ChallengeEntity(challenge), LensEntity(lens), TokenEntity(token) {}
    BaseChallengeEntity* const ChallengeEntity;
    Game::LensEntity* const LensEntity;
    Game::TokenEntity* const TokenEntity;
};

// The runner reached a challenge's lenses: betting is closed.
struct LensTriggeredByPlayerSignal {
    LensTriggeredByPlayerSignal(BaseChallengeEntity* challenge, Game::LensEntity* lens)
        : ChallengeEntity(challenge), LensEntity(lens) {}
    BaseChallengeEntity* const ChallengeEntity;
    Game::LensEntity* const LensEntity;
};

// Declared and routed, raised by nothing yet.
struct ChallengeFinishedTrigger {
    explicit ChallengeFinishedTrigger(ChallengeResultType result) : ResultType(result) {}
    const ChallengeResultType ResultType;
};

}  // namespace Velmora::Game
