/*
 * Adapts the shared race base class to dogs: the overrides supply the runner count, odds, prize
 * factor and finish flags, and pass the movement of a runner on to RunDog. One index identifies a
 * dog throughout, in the probabilities, the dog list and the flags.
 */
#pragma once
// Three dogs sprint sideways across the track; the player comes to a full stop to watch.
#include "game/challenges/race_challenge_entity.h"
#include "game/challenges/race_runner_entity.h"

namespace Velmora::Game {

class DogRaceChallengeEntity final : public RaceChallengeEntity {
public:
    static constexpr Timing RaceTiming{75, 90, 30.0f, 1.0f, 0.25f};
    static constexpr float TrackLength = 14.0f;
    // Lies short of TrackLength, so a dog can cross the line and still have 2 units to run.
    static constexpr float FinishLine = 12.0f;

    static void Describe(Platform::Fields<DogRaceChallengeEntity>& f) {
        RaceChallengeEntity::Describe(f);
        f.Field("_dogEntities", &DogRaceChallengeEntity::_dogEntities);
    }

    void StartChallenge(IChallengeHost& mediator) override;
    void FinishChallenge(int prizeAmount, int winnerIndex) override;
    int32_t GetPrizeMultiplier() const override { return 3; }
    Probabilities GetProbabilities() const override { return {{0, 0.33f}, {1, 0.33f}, {2, 0.33f}}; }
    int RunnerCount() const override { return 3; }
    const std::vector<bool>& FinishFlags() const override { return _dogFinishFlags; }
    const std::vector<Platform::Ref<DogEntity>>& DogEntities() const { return _dogEntities; }

protected:
    void PlayRacingTask(const std::vector<Platform::AnimationCurve>& curves) override;
    void RunRunner(int i, float value, const Platform::AnimationCurve& curve) override { RunDog(i, value, curve); }
    void TriggerRunnerAnimation(int i, std::string_view trigger) override;
    // Gives the base class write access to the flags; outside callers get the const view from
    // FinishFlags.
    std::vector<bool>& MutableFinishFlags() override { return _dogFinishFlags; }

private:
    void RunDog(int i, float value, const Platform::AnimationCurve& curve);

    std::vector<Platform::Ref<DogEntity>> _dogEntities;
    // Sized to match RunnerCount, whatever the length of _dogEntities; change both together.
    std::vector<bool> _dogFinishFlags = std::vector<bool>(3, false);
};

}  // namespace Velmora::Game
