/*
 * Gives each sound effect a number and a name. The enum values run from 0 without gaps, so
 * ToString can use a value directly as an index into the name table.
 */
#pragma once
// The game's sound effects. Each one is rendered from the record "Audio/Effects/{name}".
#include <array>
#include <cstddef>

namespace Velmora::Game {

enum class SoundEffect {
    ChipCollected = 0,
    GroupCollected = 1,
    ChipKnockedOff = 2,
    LensBet = 3,
    ChallengeStart = 4,
    ChallengeWin = 5,
    ChallengeLose = 6,
    SlotLever = 7,
    WheelStop = 8,
    SlotWinSmall = 9,
    SlotWin = 10,
    SlotWinBig = 11,
    CoinsCount = 12,
    ButtonTap = 13,
    PopupOpen = 14,
    Purchase = 15,
    AdReward = 16,
};

inline constexpr size_t SoundEffectCount = 17;

// Listed in enum order. The count is the last value plus one, 16 + 1 = 17, so a new effect needs
// the enum, the count and this list changed together.
inline constexpr std::array<const char*, SoundEffectCount> SoundEffectNames{
    "ChipCollected", "GroupCollected", "ChipKnockedOff", "LensBet",      "ChallengeStart", "ChallengeWin",
    "ChallengeLose", "SlotLever",      "WheelStop",      "SlotWinSmall", "SlotWin",        "SlotWinBig",
    "CoinsCount",    "ButtonTap",      "PopupOpen",      "Purchase",     "AdReward"};

inline constexpr const char* ToString(SoundEffect effect) { return SoundEffectNames[static_cast<size_t>(effect)]; }

}  // namespace Velmora::Game
