#pragma once
// What became of one chance to show an interstitial when the player leaves a level.
#include <string_view>

namespace Velmora::Game {

enum class InterstitialShowResult { Ok = 0, ErrorLevelIndex = 1, ErrorAdTime = 2, ErrorNotReady = 3 };

// The member's name, as log lines carry it.
constexpr std::string_view ToString(InterstitialShowResult result) {
    switch (result) {
        case InterstitialShowResult::Ok: return "Ok";
        case InterstitialShowResult::ErrorLevelIndex: return "ErrorLevelIndex";
        case InterstitialShowResult::ErrorAdTime: return "ErrorAdTime";
        case InterstitialShowResult::ErrorNotReady: return "ErrorNotReady";
    }
    return "Unknown";
}

}  // namespace Velmora::Game
