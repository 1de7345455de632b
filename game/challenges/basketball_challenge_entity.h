#pragma once
// The basketball shoot-out: two shooters take one shot each at the same rim; the drawn
// winner scores, the other misses short. Pays bet × 2; the hoop sinks into the track
// after the prize is out.
#include "game/challenges/base_challenge_entity.h"
#include "game/challenges/contest_staging.h"
#include "platform/assets/fields.h"
#include "platform/scene/ref.h"

#include <vector>

namespace Velmora::Game {

class BasketballPlayerEntity;

class BasketballChallengeEntity : public BaseChallengeEntity {
public:
    static constexpr int PrizeMultiplier = 2;
    static constexpr float FinishWait = 0.2f;  // after both shots, before the prize
    static constexpr float HoopSunkHeight = -12.0f;
    static constexpr float HoopSinkDuration = 0.75f;
    static constexpr ContestStaging Staging{{0.25f, 1.25f, 0}, ContestStaging::NoCloseUp, ContestStaging::NoCamera,
                                            {1, 1, 0.5f}, ContestStaging::NoCamera};

    static void Describe(Platform::Fields<BasketballChallengeEntity>& f);

    void StartChallenge(IChallengeHost& mediator) override;
    void FinishChallenge(int prizeAmount, int winnerIndex) override;
    int32_t GetPrizeMultiplier() const override { return PrizeMultiplier; }
    Probabilities GetProbabilities() const override { return {{0, 0.5f}, {1, 0.5f}}; }

private:
    void ShootThem(int winnerIndex);

    Platform::Ref<Platform::Transform> _hoopTransform;
    Platform::Ref<Platform::Transform> _rimTransform;
    std::vector<Platform::Ref<BasketballPlayerEntity>> _basketballPlayerEntities;
};

}  // namespace Velmora::Game
