#pragma once
// The mood of a finished bet; keys the emoji table.
namespace Velmora::Game {

enum class ChallengeResultType : int { Happy = 0, Normal = 1, Sad = 2, Lucky = 3 };

}  // namespace Velmora::Game
