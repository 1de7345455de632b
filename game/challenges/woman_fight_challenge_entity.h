#pragma once
// The fight: two women trade kicks and blocks in one of three choreographies, picked at
// random, that always ends with the drawn winner's victory pose; the prize (bet × 2)
// comes when her win sequence ends (3.0, 4.9 or 7.4 s).
#include "game/challenges/base_challenge_entity.h"
#include "game/challenges/contest_staging.h"
#include "platform/assets/fields.h"
#include "platform/scene/ref.h"

#include <vector>

namespace Velmora::Game {

class WomanEntity;

class WomanFightChallengeEntity : public BaseChallengeEntity {
public:
    static constexpr int PrizeMultiplier = 2;
    static constexpr ContestStaging Staging{{0, 1.25f, 0},
                                            {true, 1, 1},
                                            {true, false, {0, 14, -10}, 1, 0.5f},
                                            {1, 1.25f, 0.5f},
                                            ContestStaging::CameraBack};

    static void Describe(Platform::Fields<WomanFightChallengeEntity>& f);

    void StartChallenge(IChallengeHost& mediator) override;
    void FinishChallenge(int prizeAmount, int winnerIndex) override;
    int32_t GetPrizeMultiplier() const override { return PrizeMultiplier; }
    Probabilities GetProbabilities() const override { return {{0, 0.5f}, {1, 0.5f}}; }

    // The choreography of the fight, 0 before it.
    int Choreography() const { return _choreography; }

private:
    std::vector<Platform::Ref<WomanEntity>> _womanEntities;
    int _choreography = 0;
};

}  // namespace Velmora::Game
