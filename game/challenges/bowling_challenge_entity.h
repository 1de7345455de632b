#pragma once
// The bowling contest: both bowlers throw at once; the drawn winner's ball runs into its
// pins, the other's slides off. Pays bet × 2 at 4.5 s; then the lane sinks and goes.
#include "game/challenges/base_challenge_entity.h"
#include "game/challenges/contest_staging.h"
#include "platform/assets/fields.h"
#include "platform/scene/ref.h"

#include <vector>

namespace Velmora::Game {

class BowlingBallEntity;

class BowlingChallengeEntity : public BaseChallengeEntity {
public:
    static constexpr int PrizeMultiplier = 2;
    static constexpr float FinishTime = 4.5f;
    static constexpr float LaneSinkDepth = 5.0f;
    static constexpr float LaneSinkDuration = 1.0f;
    static constexpr ContestStaging Staging{{0.75f, 1.25f, 0}, ContestStaging::NoCloseUp, ContestStaging::NoCamera,
                                            {1, 1, 0.5f}, ContestStaging::NoCamera};

    static void Describe(Platform::Fields<BowlingChallengeEntity>& f);

    void StartChallenge(IChallengeHost& mediator) override;
    void FinishChallenge(int prizeAmount, int winnerIndex) override;
    int32_t GetPrizeMultiplier() const override { return PrizeMultiplier; }
    Probabilities GetProbabilities() const override { return {{0, 0.5f}, {1, 0.5f}}; }

private:
    void ThrowBall(int winnerIndex);

    Platform::Ref<Platform::Transform> challengeTransform;
    std::vector<Platform::Ref<BowlingBallEntity>> ballScripts;
};

}  // namespace Velmora::Game
