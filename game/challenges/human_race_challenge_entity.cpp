/*
 * Runs a three-runner sprint on the shared race base while the player is set to Stopped, slid
 * aside and slowed. StartChallenge picks the curves and delays PlayRacingTask by a second; tween
 * updates then move the runners through RunHuman until the first one over the line brings on
 * FinishChallenge. That call settles the bet, then undoes the player state, speed and camera
 * offset set at the start.
 */
#include "game/challenges/human_race_challenge_entity.h"

#include "game/runner/camera_target_entity.h"
#include "game/runner/player_entity.h"

namespace Velmora::Game {

void HumanRaceChallengeEntity::StartChallenge(IChallengeHost& mediator) {
    _mediator = &mediator;
    if (PlayerEntity* player = Player()) {
        player->SetCurrentState(PlayerEntity::State::Stopped);
        player->UpdatePositionXWithAnimation(PlayerSideX, 1, 1);
        player->UpdateSpeedWithAnimation(Forward * 0.7f, 1, 0);
    }
    if (CameraTargetEntity* target = CameraTarget())
        target->UpdateOffsetWithAnimation(target->OriginalOffset() + Platform::Vector3{CameraSideX, 0, 0}, 1, 1);
    StartRunnersAfter(1.0f, ChooseCurves());
}

void HumanRaceChallengeEntity::PlayRacingTask(const std::vector<Platform::AnimationCurve>& curves) {
    // With the draw on, times run from 75 / 15 = 5 s to 89 / 15 = 5.93 s, less 0.5 s if the draw
    // lands on the most-bet runner.
    RunRace(curves, RaceTiming, true);
}

void HumanRaceChallengeEntity::RunHuman(int i, float value, const Platform::AnimationCurve& curve) {
    if (i < 0 || static_cast<size_t>(i) >= _humanEntities.size()) return;
    HumanEntity* runner = _humanEntities[static_cast<size_t>(i)].Get();
    if (!runner) return;
    const float d = curve.Evaluate(value) * TrackLength;
    Platform::Transform& t = runner->GetTransform();
    t.SetLocalPosition({t.LocalPosition().x, 0, d});
    // Repeats on later updates as the runner goes on past the line; CrossFinishLine ignores a
    // runner already flagged.
    if (d >= FinishLine) CrossFinishLine(i);
}

void HumanRaceChallengeEntity::TriggerRunnerAnimation(int i, std::string_view trigger) {
    if (i >= 0 && static_cast<size_t>(i) < _humanEntities.size())
        if (HumanEntity* runner = _humanEntities[static_cast<size_t>(i)].Get()) runner->TriggerAnimation(trigger);
}

void HumanRaceChallengeEntity::FinishChallenge(int prizeAmount, int winnerIndex) {
    SettleBet(prizeAmount, winnerIndex);
    if (PlayerEntity* player = Player()) {
        player->SetCurrentState(PlayerEntity::State::Playing);
        player->UpdateSpeedWithAnimation(Forward, 1, 0);
    }
    if (CameraTargetEntity* target = CameraTarget()) target->UpdateOffsetWithAnimation(target->OriginalOffset(), 1, 1);
}

}  // namespace Velmora::Game
