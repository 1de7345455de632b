#pragma once
// The strongman pull: both men drag their loads towards the goal line, each eased by a
// designer curve drawn at random; the drawn winner reaches the line (the other stops a
// unit short, half a second later), poses are struck, and the bet is paid × 3 one second
// after the pull's d seconds (d in [3, 5]). The props sink as the prize comes out.
#include "game/challenges/base_challenge_entity.h"
#include "game/challenges/contest_staging.h"
#include "platform/assets/fields.h"
#include "platform/math/animation_curve.h"
#include "platform/scene/ref.h"

#include <vector>

namespace Velmora::Game {

class StrongManEntity;

class StrongManChallengeEntity : public BaseChallengeEntity {
public:
    static constexpr int PrizeMultiplier = 3;
    static constexpr float MinPullSeconds = 3.0f;
    static constexpr float MaxPullSeconds = 5.0f;
    static constexpr float LoserShortBy = 1.0f;
    static constexpr float LoserExtraSeconds = 0.5f;
    static constexpr float AfterPullWait = 0.5f;
    static constexpr float SinkDepth = 10.0f;
    static constexpr float SinkDuration = 1.0f;
    static constexpr ContestStaging Staging{{0, 2, 0},
                                            ContestStaging::NoCloseUp,
                                            {true, false, {0, 35, -30}, 1, 0},
                                            {1, 1, 0},
                                            ContestStaging::CameraBack};

    static void Describe(Platform::Fields<StrongManChallengeEntity>& f);

    void StartChallenge(IChallengeHost& mediator) override;
    void FinishChallenge(int prizeAmount, int winnerIndex) override;
    int32_t GetPrizeMultiplier() const override { return PrizeMultiplier; }
    Probabilities GetProbabilities() const override { return {{0, 0.5f}, {1, 0.5f}}; }

    // The last pull's drawn length, 0 before it.
    float PullSeconds() const { return _pullSeconds; }

private:
    void RunMans(int winnerIndex);
    void SetFinalAnims(int winnerIndex);
    Platform::AnimationCurve* DrawCurve();

    Platform::Ref<Platform::Transform> destination;
    Platform::Ref<Platform::Transform> challengeObjects;
    std::vector<Platform::AnimationCurve> animCurves;
    std::vector<Platform::Ref<StrongManEntity>> mans;
    float _pullSeconds = 0;
};

}  // namespace Velmora::Game
