#pragma once
// The game's sounds, asked for by what happened; the player's Sound and Music switches
// decide what is heard.
#include "game/audio/sound_effect.h"
#include "game/shared/challenge_result_type.h"

#include <cstdint>

namespace Velmora::Game {

class IAudioManager {
public:
    virtual ~IAudioManager() = default;

    // Plays the effect unless the Sound switch is off.
    virtual void Play(SoundEffect effect) = 0;
    // A picked-up chip: each pickup soon after the one before sounds a step higher.
    virtual void PlayChipCollected() = 0;
    // The slot's result: the bigger the multiplier, the bigger the fanfare.
    virtual void PlaySlotWin(int32_t multiplier) = 0;
    // A challenge's stinger: a sad result loses, every other mood wins.
    virtual void PlayChallengeResult(ChallengeResultType result) = 0;
    // One tick of coins counting up; `progress` 0..1 of the count lifts its pitch.
    virtual void PlayCoinsCount(float progress) = 0;

    // The play loop runs while wanted and the Music switch is on; it keeps playing
    // across level reloads.
    virtual void StartMusic() = 0;
    virtual void StopMusic() = 0;
    virtual bool IsMusicWanted() const = 0;
};

}  // namespace Velmora::Game
