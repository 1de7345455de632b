#pragma once
// Three horses gallop down a track beside the road; the player is steered aside and slowed to watch.
#include "game/challenges/race_challenge_entity.h"
#include "game/challenges/race_runner_entity.h"

namespace Velmora::Game {

class HorseRaceChallengeEntity final : public RaceChallengeEntity {
public:
    static constexpr Timing RaceTiming{60, 75, 15.0f, 1.0f, 0.5f};
    static constexpr float TrackLength = 45.0f;
    static constexpr float FinishLine = 40.0f;
    // Where the player is slid to and how far the camera target moves aside, in x.
    static constexpr float PlayerSideX = -2.75f;
    static constexpr float CameraSideX = 2.0f;

    static void Describe(Platform::Fields<HorseRaceChallengeEntity>& f) {
        RaceChallengeEntity::Describe(f);
        f.Field("_horseEntities", &HorseRaceChallengeEntity::_horseEntities);
    }

    void StartChallenge(IChallengeHost& mediator) override;
    void FinishChallenge(int prizeAmount, int winnerIndex) override;
    int32_t GetPrizeMultiplier() const override { return 3; }
    Probabilities GetProbabilities() const override { return {{0, 0.33f}, {1, 0.33f}, {2, 0.33f}}; }
    int RunnerCount() const override { return 3; }
    const std::vector<bool>& FinishFlags() const override { return _horseFinishFlags; }
    const std::vector<Platform::Ref<HorseEntity>>& HorseEntities() const { return _horseEntities; }

protected:
    void PlayRacingTask(const std::vector<Platform::AnimationCurve>& curves) override;
    void RunRunner(int i, float value, const Platform::AnimationCurve& curve) override { RunHorse(i, value, curve); }
    void TriggerRunnerAnimation(int i, std::string_view trigger) override;
    std::vector<bool>& MutableFinishFlags() override { return _horseFinishFlags; }

private:
    void RunHorse(int i, float value, const Platform::AnimationCurve& curve);

    std::vector<Platform::Ref<HorseEntity>> _horseEntities;
    std::vector<bool> _horseFinishFlags = std::vector<bool>(3, false);
};

}  // namespace Velmora::Game
