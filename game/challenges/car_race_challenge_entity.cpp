/*
 * Drives two cars along a spline road. StartChallenge slows the player, lifts the camera and
 * schedules the runners with their chosen curves; from then on each RunRunner step reaches RunCar,
 * which turns a curve value into a place on the road. FinishChallenge settles the bet and restores
 * player speed and camera.
 */
#include "game/challenges/car_race_challenge_entity.h"

#include "game/runner/player_entity.h"
#include "game/runner/virtual_camera_entity.h"
#include "platform/spline/spline.h"

namespace Velmora::Game {

void CarRaceChallengeEntity::Awake() {
    RaceChallengeEntity::Awake();
    if (!_spline) {
        Log(Where() + ": field _spline is not set; the cars stay where they were placed");
        return;
    }
    for (int i = 0; i < static_cast<int>(_carEntities.size()); ++i) PlaceCar(i, StartPercent);
}

// Does nothing when the road or car is missing, the index is out of range or the road has fewer
// than two nodes, so callers need no checks.
void CarRaceChallengeEntity::PlaceCar(int i, float percent) {
    Platform::Spline* road = _spline.Get();
    if (!road || i < 0 || static_cast<size_t>(i) >= _carEntities.size()) return;
    CarEntity* car = _carEntities[static_cast<size_t>(i)].Get();
    if (!car || road->NodeCount() < 2) return;
    const Platform::SplineSample sample = road->Evaluate(percent);
    // Car 0 stands 1.2 to the left of the centre line, the other car 1.2 to the right.
    const float side = i == 0 ? -1.0f : 1.0f;
    Platform::Transform& t = car->GetTransform();
    t.SetPosition(sample.position + sample.right * (side * LaneOffset));
    t.SetRotation(Platform::Math::LookRotation(sample.forward, sample.up));
}

void CarRaceChallengeEntity::StartChallenge(IChallengeHost& mediator) {
    _mediator = &mediator;
    if (PlayerEntity* player = Player()) player->UpdateSpeedWithAnimation(Forward * 0.7f, 2, 0);
    if (VirtualCameraEntity* camera = VirtualCamera()) camera->UpdateFollowOffsetWithAnimation(CameraFollowOffset, 2, 0.5f);
    StartRunnersAfter(1.0f, ChooseCurves());
}

void CarRaceChallengeEntity::PlayRacingTask(const std::vector<Platform::AnimationCurve>& curves) {
    RunRace(curves, RaceTiming, true);
}

void CarRaceChallengeEntity::RunCar(int i, float value, const Platform::AnimationCurve& curve) {
    // A curve value of 0.5 gives 0.02 + 0.5 × 0.95 = 0.495 of the road.
    const float p = Remap(curve.Evaluate(value), 0, 1, StartPercent, EndPercent);
    PlaceCar(i, p);
    // The line at 0.95 lies before the end at 0.97, so CrossFinishLine can be called more than
    // once for the same car.
    if (p >= FinishPercent) CrossFinishLine(i);
}

void CarRaceChallengeEntity::FinishChallenge(int prizeAmount, int winnerIndex) {
    SettleBet(prizeAmount, winnerIndex);
    if (PlayerEntity* player = Player()) player->UpdateSpeedWithAnimation(Forward, 2, 0);
    if (VirtualCameraEntity* camera = VirtualCamera()) camera->UpdateFollowOffsetItsPositionWithAnimation(2, 0);
}

}  // namespace Velmora::Game
