#pragma once
// The coin flip: the runner stops, a coin is flipped high over its board, and the side
// that ends up decides the bet (face 0 or 1 is the lens index). Nothing is drawn; luck only
// sets the chance of the lucky mood.
#include "game/challenges/base_challenge_entity.h"
#include "game/challenges/coin_entity.h"
#include "platform/tween/sequence.h"

namespace Velmora::Game {

class CoinFlipChallengeEntity final : public BaseChallengeEntity {
public:
    static constexpr int32_t PrizeMultiplier = 2;
    static constexpr float StopSeconds = 1.25f;
    static constexpr float CheckSeconds = 0.1f;
    static constexpr float EmojiDelay = 0.1f;
    static constexpr float BoardSinkHeight = -3.0f;
    static constexpr float BoardSinkSeconds = 0.75f;
    static constexpr float RestartSeconds = 1.0f;
    static constexpr float DefaultRestTimeLimit = 6.0f;

    static void Describe(Platform::Fields<CoinFlipChallengeEntity>& f);

    void StartChallenge(IChallengeHost& mediator) override;
    void FinishChallenge(int prizeAmount, int winnerIndex) override;
    int32_t GetPrizeMultiplier() const override { return PrizeMultiplier; }
    // The coin is read, not drawn: no table.
    Probabilities GetProbabilities() const override { return {}; }

    CoinEntity* Coin() const { return _coinEntity.Get(); }
    Platform::Transform* DiceBoardTransform() const { return _diceBoardTransform.Get(); }
    // Seconds of game time after the throw at which the coin is read as it lies.
    float RestTimeLimit() const { return _restTimeLimit; }
    bool IsChecking() const { return _checkerTask.IsActive(); }

private:
    void ThrowCoin();
    void RunCheckerTask();
    void CheckCoin();

    Platform::Ref<Platform::Transform> _diceBoardTransform;
    Platform::Ref<CoinEntity> _coinEntity;
    float _restTimeLimit = DefaultRestTimeLimit;
    Platform::Sequence _checkerTask;
    float _checkedSeconds = 0;
};

}  // namespace Velmora::Game
