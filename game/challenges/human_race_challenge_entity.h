#pragma once
// Three sprinters race down a lane beside the road; the player is steered aside and slowed to watch.
#include "game/challenges/race_challenge_entity.h"
#include "game/challenges/race_runner_entity.h"

namespace Velmora::Game {

class HumanRaceChallengeEntity final : public RaceChallengeEntity {
public:
    static constexpr Timing RaceTiming{75, 90, 15.0f, 1.0f, 0.5f};
    static constexpr float TrackLength = 51.0f;
    static constexpr float FinishLine = 49.0f;
    // Where the player is slid to and how far the camera target moves aside, in x.
    static constexpr float PlayerSideX = 2.75f;
    static constexpr float CameraSideX = -2.0f;

    static void Describe(Platform::Fields<HumanRaceChallengeEntity>& f) {
        RaceChallengeEntity::Describe(f);
        f.Field("_humanEntities", &HumanRaceChallengeEntity::_humanEntities);
    }

    void StartChallenge(IChallengeHost& mediator) override;
    void FinishChallenge(int prizeAmount, int winnerIndex) override;
    int32_t GetPrizeMultiplier() const override { return 3; }
    Probabilities GetProbabilities() const override { return {{0, 0.33f}, {1, 0.33f}, {2, 0.33f}}; }
    int RunnerCount() const override { return 3; }
    const std::vector<bool>& FinishFlags() const override { return _humanFinishFlags; }
    const std::vector<Platform::Ref<HumanEntity>>& HumanEntities() const { return _humanEntities; }

protected:
    void PlayRacingTask(const std::vector<Platform::AnimationCurve>& curves) override;
    void RunRunner(int i, float value, const Platform::AnimationCurve& curve) override { RunHuman(i, value, curve); }
    void TriggerRunnerAnimation(int i, std::string_view trigger) override;
    std::vector<bool>& MutableFinishFlags() override { return _humanFinishFlags; }

private:
    void RunHuman(int i, float value, const Platform::AnimationCurve& curve);

    std::vector<Platform::Ref<HumanEntity>> _humanEntities;
    std::vector<bool> _humanFinishFlags = std::vector<bool>(3, false);
};

}  // namespace Velmora::Game
