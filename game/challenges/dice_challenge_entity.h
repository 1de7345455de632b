#pragma once
// The dice challenge: the runner stops, two dice are thrown on a walled board, and the
// bet is settled on how they land: an odd total pays lens 0, an even one lens 1. Nothing
// is drawn; luck only sets the chance of the lucky mood.
#include <vector>

#include "game/challenges/base_challenge_entity.h"
#include "game/challenges/dice_entity.h"
#include "platform/tween/sequence.h"

namespace Velmora::Game {

class DiceChallengeEntity final : public BaseChallengeEntity {
public:
    static constexpr int32_t PrizeMultiplier = 2;
    static constexpr float StopSeconds = 1.25f;
    static constexpr float CheckSeconds = 0.1f;
    static constexpr float EmojiDelay = 0.1f;
    static constexpr float BoardSinkHeight = -3.0f;
    static constexpr float BoardSinkSeconds = 0.75f;
    static constexpr float RestartSeconds = 1.0f;
    static constexpr float DefaultRestTimeLimit = 6.0f;

    static void Describe(Platform::Fields<DiceChallengeEntity>& f);

    void StartChallenge(IChallengeHost& mediator) override;
    void FinishChallenge(int prizeAmount, int winnerIndex) override;
    int32_t GetPrizeMultiplier() const override { return PrizeMultiplier; }
    // The dice are read, not drawn: no table.
    Probabilities GetProbabilities() const override { return {}; }

    // Lens 0 for an odd total, lens 1 for an even one; a tilted die (0) adds nothing.
    static int WinnerOf(int a, int b) { return (a + b + 1) % 2; }

    const std::vector<Platform::Ref<DiceEntity>>& DiceEntities() const { return _diceEntities; }
    Platform::Transform* DiceBoardTransform() const { return _diceBoardTransform.Get(); }
    // Seconds of game time after the throw at which the dice are read as they lie.
    float RestTimeLimit() const { return _restTimeLimit; }
    bool IsChecking() const { return _checkerTask.IsActive(); }

private:
    void ThrowDice();
    void RunCheckerTask();
    void CheckDice();

    Platform::Ref<Platform::Transform> _diceBoardTransform;
    std::vector<Platform::Ref<DiceEntity>> _diceEntities;
    float _restTimeLimit = DefaultRestTimeLimit;
    Platform::Sequence _checkerTask;
    float _checkedSeconds = 0;
};

}  // namespace Velmora::Game
