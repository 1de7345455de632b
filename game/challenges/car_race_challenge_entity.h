#pragma once
// Two cars race along a curved road; the camera rises to watch from above and the player
// rolls on at 0.7 of its pace, still steering.
#include "game/challenges/car_entity.h"
#include "game/challenges/race_challenge_entity.h"
#include "platform/spline/spline.h"

namespace Velmora::Game {

class CarRaceChallengeEntity final : public RaceChallengeEntity {
public:
    static constexpr Timing RaceTiming{60, 75, 15.0f, 1.0f, 0.5f};
    static constexpr float StartPercent = 0.02f;
    static constexpr float EndPercent = 0.97f;
    static constexpr float FinishPercent = 0.95f;
    // Each car stands this far to the side of the road's centre line.
    static constexpr float LaneOffset = 1.2f;
    static constexpr Platform::Vector3 CameraFollowOffset{0, 35, -30};

    static void Describe(Platform::Fields<CarRaceChallengeEntity>& f) {
        RaceChallengeEntity::Describe(f);
        f.Field("_spline", &CarRaceChallengeEntity::_spline).Field("_carEntities", &CarRaceChallengeEntity::_carEntities);
    }

    static float Remap(float from, float fromMin, float fromMax, float toMin, float toMax) {
        return toMin + (from - fromMin) / (fromMax - fromMin) * (toMax - toMin);
    }

    void StartChallenge(IChallengeHost& mediator) override;
    void FinishChallenge(int prizeAmount, int winnerIndex) override;
    int32_t GetPrizeMultiplier() const override { return 2; }
    Probabilities GetProbabilities() const override { return {{0, 0.5f}, {1, 0.5f}}; }
    int RunnerCount() const override { return 2; }
    const std::vector<bool>& FinishFlags() const override { return _carFinishFlags; }
    const std::vector<Platform::Ref<CarEntity>>& CarEntities() const { return _carEntities; }
    Platform::Spline* Road() const { return _spline.Get(); }

protected:
    void Awake() override;
    void PlayRacingTask(const std::vector<Platform::AnimationCurve>& curves) override;
    void RunRunner(int i, float value, const Platform::AnimationCurve& curve) override { RunCar(i, value, curve); }
    std::vector<bool>& MutableFinishFlags() override { return _carFinishFlags; }

private:
    void RunCar(int i, float value, const Platform::AnimationCurve& curve);
    // Car i on its lane at `percent` of the road, facing along it.
    void PlaceCar(int i, float percent);

    Platform::Ref<Platform::Spline> _spline;
    std::vector<Platform::Ref<CarEntity>> _carEntities;
    std::vector<bool> _carFinishFlags = std::vector<bool>(2, false);
};

}  // namespace Velmora::Game
