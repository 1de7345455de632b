#pragma once
// The roulette: the colour is drawn first (luck-tilted, or the most-bet colour while the
// bet tutorial shows), then the wheel turns one way and the ball the other until the ball
// drops into a pocket of that colour and the table sinks.
#include "game/challenges/base_challenge_entity.h"
#include "platform/tween/sequence.h"

namespace Velmora::Game {

class RouletteChallengeEntity final : public BaseChallengeEntity {
public:
    static constexpr int32_t PrizeMultiplier = 2;
    static constexpr float StopSeconds = 1.25f;
    static constexpr float LeadInSeconds = 0.25f;
    static constexpr float SpinSeconds = 3.0f;
    static constexpr float DropSeconds = 0.5f;
    static constexpr float PauseSeconds = 0.25f;
    static constexpr float SinkSeconds = 0.75f;
    static constexpr float SinkHeight = -8.0f;
    static constexpr float RestartSeconds = 1.0f;
    // From the start of the spin to the payout.
    static constexpr float SequenceSeconds = LeadInSeconds + SpinSeconds + DropSeconds + PauseSeconds + SinkSeconds;

    static void Describe(Platform::Fields<RouletteChallengeEntity>& f);

    void StartChallenge(IChallengeHost& mediator) override;
    void FinishChallenge(int prizeAmount, int winnerIndex) override;
    int32_t GetPrizeMultiplier() const override { return PrizeMultiplier; }
    Probabilities GetProbabilities() const override;

    // The colour and pocket of this spin; -1 before it starts.
    int DrawnColour() const { return _drawnColour; }
    int DrawnPocket() const { return _drawnPocket; }
    Platform::Transform* RouletteTransform() const { return _rouletteTransform.Get(); }
    Platform::Transform* BallTransform() const { return _ballTransform.Get(); }

private:
    int DrawColour(int32_t most);
    void PlaySpin(int pocket, int colour);

    Platform::Ref<Platform::Transform> _rouletteTransform;
    Platform::Ref<Platform::Transform> _rouletteInsideTransform;
    Platform::Ref<Platform::Transform> _ballPivotTransform;
    Platform::Ref<Platform::Transform> _ballTransform;
    int _drawnColour = -1;
    int _drawnPocket = -1;
};

}  // namespace Velmora::Game
