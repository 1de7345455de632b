#pragma once
// The marketing roulette: four wheels in a row spin one after another while the runner
// walks past them, each landing on the same drawn colour (even odds, no luck tilt, or the
// most-bet colour while the bet tutorial shows), with a mood after each of the first three
// and the prize paid four times over at the end.
#include <array>
#include <vector>

#include "game/challenges/base_challenge_entity.h"

namespace Velmora::Game {

class RouletteMarketingChallengeEntity final : public BaseChallengeEntity {
public:
    static constexpr int WheelCount = 4;
    static constexpr int32_t PrizeMultiplier = 2;
    static constexpr float SlowSpeed = 0.4f;        // of forward, while the first wheel turns
    static constexpr float SlowSeconds = 0.05f;
    static constexpr float WalkSpeed = 0.48f;       // of forward, after the first wheel
    static constexpr float WalkSeconds = 0.5f;
    static constexpr float LeadInSeconds = 0.25f;
    static constexpr float SpinSeconds = 2.0f;
    static constexpr float DropSeconds = 0.5f;
    static constexpr float SinkSeconds = 0.75f;
    static constexpr float SinkDepth = 8.0f;
    static constexpr float TailSeconds = 0.25f;
    static constexpr float EmojiAheadOfPlayer = 3.0f;
    static constexpr float RestartSeconds = 1.0f;
    static constexpr float RestartDelay = 0.5f;
    static constexpr float RoundSeconds = SpinSeconds + DropSeconds + SinkSeconds;
    static constexpr float SequenceSeconds = LeadInSeconds + WheelCount * RoundSeconds + TailSeconds;

    static void Describe(Platform::Fields<RouletteMarketingChallengeEntity>& f);

    void StartChallenge(IChallengeHost& mediator) override;
    void FinishChallenge(int prizeAmount, int winnerIndex) override;
    int32_t GetPrizeMultiplier() const override { return PrizeMultiplier; }
    // Even odds; listed for completeness, the draw does not tilt them.
    Probabilities GetProbabilities() const override;

    int DrawnColour() const { return _drawnColour; }
    // The moods shown after wheels 0, 1 and 2 of this spin, in order.
    const std::vector<ChallengeResultType>& RoundMoods() const { return _roundMoods; }
    Platform::Transform* RouletteTransform(int wheel) const { return _rouletteTransforms.at(static_cast<size_t>(wheel)).Get(); }
    Platform::Transform* BallTransform(int wheel) const { return _ballTransforms.at(static_cast<size_t>(wheel)).Get(); }

private:
    int DrawColour(int32_t most);
    void PlaySpins(int colour);
    void AfterRound(int wheel, int colour);
    void MoveEmojiHolderAheadOfPlayer();

    std::vector<Platform::Ref<Platform::Transform>> _rouletteTransforms;
    std::vector<Platform::Ref<Platform::Transform>> _rouletteInsideTransforms;
    std::vector<Platform::Ref<Platform::Transform>> _ballPivotTransforms;
    std::vector<Platform::Ref<Platform::Transform>> _ballTransforms;
    int _drawnColour = -1;
    std::vector<ChallengeResultType> _roundMoods;
};

}  // namespace Velmora::Game
