#pragma once
// The long horse race filmed for promotion: bets stay open while the horses run, the
// player's steering is narrowed to the left half of the track, and when two horses have
// passed the checkpoint the third is out and only its live-bet lens is left on the track.
#include "game/challenges/race_challenge_entity.h"
#include "game/challenges/race_runner_entity.h"

namespace Velmora::Game {

class HorseRaceMarketingChallengeEntity final : public RaceChallengeEntity {
public:
    static constexpr Timing RaceTiming{60, 75, 15.0f, 3.0f, 0.0f};
    static constexpr float TrackLength = 44.3f * 2.85f;
    static constexpr float FinishLine = 120.555f;
    static constexpr float Checkpoint = 40.0f;
    static constexpr float PlayerSideX = -2.75f;
    static constexpr float CameraSideX = 2.0f;
    // The player's steering while the race runs: the left half of the track.
    static constexpr Platform::Vector2 RaceSteeringLimits{-4.0f, 0.0f};
    static constexpr float ReopenBetsAfter = 2.0f;

    static void Describe(Platform::Fields<HorseRaceMarketingChallengeEntity>& f) {
        RaceChallengeEntity::Describe(f);
        f.Field("_horseEntities", &HorseRaceMarketingChallengeEntity::_horseEntities)
            .Field("_liveBetLenses", &HorseRaceMarketingChallengeEntity::_liveBetLenses);
    }

    void StartChallenge(IChallengeHost& mediator) override;
    void FinishChallenge(int prizeAmount, int winnerIndex) override;
    int32_t GetPrizeMultiplier() const override { return 3; }
    Probabilities GetProbabilities() const override { return {{0, 0.33f}, {1, 0.33f}, {2, 0.33f}}; }
    int RunnerCount() const override { return 3; }
    const std::vector<bool>& FinishFlags() const override { return _horseFinishFlags; }

    // The first horse, in index order, that has not passed the checkpoint; 0 when all have.
    int GetEleminatedHorseIndex() const;
    const std::vector<bool>& HorseCheckpointFlags() const { return _horseCheckpointFlags; }
    int32_t HorseCheckpointCount() const { return _horseCheckpointCount; }
    bool IsStartedBefore() const { return _isStartedBefore; }
    const std::vector<Platform::Ref<HorseEntity>>& HorseEntities() const { return _horseEntities; }
    const std::vector<Platform::Ref<Platform::GameObject>>& LiveBetLenses() const { return _liveBetLenses; }

protected:
    void Awake() override;
    void PlayRacingTask(const std::vector<Platform::AnimationCurve>& curves) override;
    void RunRunner(int i, float value, const Platform::AnimationCurve& curve) override { RunHorse(i, value, curve); }
    void TriggerRunnerAnimation(int i, std::string_view trigger) override;
    std::vector<bool>& MutableFinishFlags() override { return _horseFinishFlags; }

private:
    void RunHorse(int i, float value, const Platform::AnimationCurve& curve);
    void Eliminate();

    std::vector<Platform::Ref<HorseEntity>> _horseEntities;
    std::vector<Platform::Ref<Platform::GameObject>> _liveBetLenses;
    std::vector<bool> _horseFinishFlags = std::vector<bool>(3, false);
    std::vector<bool> _horseCheckpointFlags = std::vector<bool>(3, false);
    int32_t _horseCheckpointCount = 0;
    bool _isStartedBefore = false;
};

}  // namespace Velmora::Game
