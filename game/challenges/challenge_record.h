#pragma once
// What one challenge did in a level, kept by the challenge itself for reports (the
// headless runner lists it per level): which type it was, whether the runner reached
// it, who won, what it paid and how it felt.
#include "game/shared/challenge_result_type.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Velmora::Game {

struct ChallengeRecord {
    std::string type;                                     // the component's type name
    bool started = false;                                 // the runner touched a lens
    bool finished = false;                                // the outcome was settled
    int32_t winnerIndex = -1;                             // -1 until settled (or when unknown)
    int32_t prizeTokens = 0;                              // tokens paid out as prize groups
    std::optional<ChallengeResultType> mood;              // set when settled
    std::vector<std::pair<int32_t, int32_t>> betsByLens;  // lens index -> tokens, discovery order
};

}  // namespace Velmora::Game
