#pragma once
// The drinking contest: two drinkers down their drinks; the first to finish wins. The
// drinks are timed so that drinker 0 always finishes first, so lens 0 always pays, and
// it pays the bare bet back (bet × 1), while the mood is still weighed against the pot
// at the contest's multiplier.
#include "game/challenges/base_challenge_entity.h"
#include "game/challenges/contest_staging.h"
#include "platform/assets/fields.h"
#include "platform/math/animation_curve.h"
#include "platform/scene/ref.h"

#include <vector>

namespace Velmora::Game {

class BeverageManEntity;

class BeverageChallenge : public BaseChallengeEntity {
public:
    static constexpr int PrizeMultiplier = 2;
    static constexpr float DrinkStartWait = 0.75f;
    static constexpr float DrinkMinSeconds = 3.0f;  // each drink lasts r in [3, 4] after the wait,
    static constexpr float DrinkMaxSeconds = 4.0f;
    static constexpr float LaterDrinkerHandicap = 2.0f;  // and 2 s more per later drinker
    static constexpr float DrinkEndValue = 0.98f;
    static constexpr ContestStaging Staging{{0, 1.25f, 0},
                                            {true, 1, 0.25f},
                                            {true, false, {0, 18, -18}, 1, 0.5f},
                                            {1, 1.25f, 0.5f},
                                            ContestStaging::CameraBack};

    static void Describe(Platform::Fields<BeverageChallenge>& f);

    void StartChallenge(IChallengeHost& mediator) override;
    void FinishChallenge(int prizeAmount, int winnerIndex) override;
    int32_t GetPrizeMultiplier() const override { return PrizeMultiplier; }
    // Not drawn from: the drinks decide.
    Probabilities GetProbabilities() const override { return {{0, 0.5f}, {1, 0.5f}}; }

    bool IsFinished() const { return _isFinished; }

private:
    // One pace curve per drinker; the drinks' timing does not read them.
    void PlayDrinkingTask(const std::vector<Platform::AnimationCurve>& curves);
    void OnDrinkFinished(int index);

    std::vector<Platform::Ref<BeverageManEntity>> _manEntities;
    std::vector<Platform::AnimationCurve> _curves;
    bool _isFinished = false;
};

}  // namespace Velmora::Game
