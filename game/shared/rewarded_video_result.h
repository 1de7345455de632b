#pragma once
// What became of a screen's request for a rewarded video.
#include <string_view>

namespace Velmora::Game {

enum class RewardedVideoResult { Ok = 0, ErrorNotReady = 1 };

// The member's name, as log lines carry it ("ShouldShowRewardedVideo: Ok").
constexpr std::string_view ToString(RewardedVideoResult result) {
    switch (result) {
        case RewardedVideoResult::Ok: return "Ok";
        case RewardedVideoResult::ErrorNotReady: return "ErrorNotReady";
    }
    return "Unknown";
}

}  // namespace Velmora::Game
