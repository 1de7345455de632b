/*
 * Supplies the dog-specific steps of a race: stopping and restarting the player, and turning curve
 * values into dog positions and finish-line crossings.
 */
#include "game/challenges/dog_race_challenge_entity.h"

#include "game/runner/player_entity.h"

namespace Velmora::Game {

void DogRaceChallengeEntity::StartChallenge(IChallengeHost& mediator) {
    _mediator = &mediator;
    // Steering stays on; the runner simply stops.
    if (PlayerEntity* player = Player()) player->UpdateSpeedWithAnimation({0, 0, 0}, 2, 0);
    // The curves are chosen now, as the argument is evaluated before the delay begins.
    StartRunnersAfter(1.0f, ChooseCurves());
}

void DogRaceChallengeEntity::PlayRacingTask(const std::vector<Platform::AnimationCurve>& curves) {
    RunRace(curves, RaceTiming, true);
}

void DogRaceChallengeEntity::RunDog(int i, float value, const Platform::AnimationCurve& curve) {
    // A missing dog is skipped, so it neither moves nor crosses the line.
    if (i < 0 || static_cast<size_t>(i) >= _dogEntities.size()) return;
    DogEntity* dog = _dogEntities[static_cast<size_t>(i)].Get();
    if (!dog) return;
    // The curve gives a share of the track: 0.5 puts the dog at 7 units, and about 0.857 brings it
    // to the line at 12.
    const float d = curve.Evaluate(value) * TrackLength;
    Platform::Transform& t = dog->GetTransform();
    // Only x follows the curve; keeping z holds the dog in its own lane.
    t.SetLocalPosition({d, 0, t.LocalPosition().z});
    if (d >= FinishLine) CrossFinishLine(i);
}

void DogRaceChallengeEntity::TriggerRunnerAnimation(int i, std::string_view trigger) {
    if (i >= 0 && static_cast<size_t>(i) < _dogEntities.size())
        if (DogEntity* dog = _dogEntities[static_cast<size_t>(i)].Get()) dog->TriggerAnimation(trigger);
}

void DogRaceChallengeEntity::FinishChallenge(int prizeAmount, int winnerIndex) {
    SettleBet(prizeAmount, winnerIndex);
    if (PlayerEntity* player = Player()) player->UpdateSpeedWithAnimation(Forward, 1, 0);
}

}  // namespace Velmora::Game
