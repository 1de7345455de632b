#pragma once
// The mood of a finished bet; keys the emoji table.
namespace Velmora::Game {

enum class ChallengeResultType : int { Happy = 0, Normal = 1, Sad = 2, Lucky = 3 };

// "Happy", "Normal", "Sad", "Lucky"; "Unknown" for any other value.
constexpr const char* ChallengeResultTypeName(ChallengeResultType type) {
    switch (type) {
        case ChallengeResultType::Happy: return "Happy";
        case ChallengeResultType::Normal: return "Normal";
        case ChallengeResultType::Sad: return "Sad";
        case ChallengeResultType::Lucky: return "Lucky";
    }
    return "Unknown";
}

}  // namespace Velmora::Game
