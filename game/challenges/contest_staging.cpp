/*
 * Turns a contest's staging data into tweens and state changes on the runner and camera, and draws
 * a contest's winner. Start and Finish mirror each other: what a close-up locks at the start is
 * released at the finish, so a contest that calls one has to call the other with the same data.
 */
#include "game/challenges/contest_staging.h"

#include "game/challenges/base_challenge_entity.h"
#include "game/challenges/ichallenge_host.h"
#include "game/runner/player_entity.h"
#include "game/runner/virtual_camera_entity.h"
#include "platform/app/random.h"
#include "utils/random_helper.h"

namespace Velmora::Game {

namespace {

void MoveCamera(IChallengeHost& host, const ContestStaging::CameraStep& step) {
    if (!step.used) return;
    VirtualCameraEntity* camera = host.ChallengeVirtualCamera();
    if (!camera) return;
    // With `original` set, the step's own offset is ignored and the camera's stored one is used.
    camera->UpdateFollowOffsetWithAnimation(step.original ? camera->OriginalFollowOffset() : step.offset, step.duration,
                                            step.delay);
}

}  // namespace

void ContestStaging::Start(IChallengeHost& host) const {
    if (PlayerEntity* player = host.ChallengePlayer()) {
        if (closeUp.used) {
            player->SetCurrentState(PlayerEntity::State::Stopped);
            player->UpdatePositionXWithAnimation(0.0f, closeUp.centreDuration, closeUp.centreDelay);
        }
        // The fraction scales the forward vector: 0 stops the runner, 0.5 gives half of it and 1
        // all of it.
        player->UpdateSpeedWithAnimation(Platform::Math::Forward * startSpeed.fraction, startSpeed.duration,
                                         startSpeed.delay);
        // Only the pose depends on an animator; the lock, the slide and the speed change happen
        // without one.
        if (closeUp.used && player->Animator()) player->TriggerAnimation(PlayerEntity::TriggerPunch);
    }
    MoveCamera(host, startCamera);
}

void ContestStaging::Finish(IChallengeHost& host) const {
    if (PlayerEntity* player = host.ChallengePlayer()) {
        if (closeUp.used) {
            if (player->Animator()) player->TriggerAnimation(PlayerEntity::TriggerIdle);
            // Undoes the Stopped state set by Start; without this a close-up would leave the
            // runner in it.
            player->SetCurrentState(PlayerEntity::State::Playing);
        }
        player->UpdateSpeedWithAnimation(Platform::Math::Forward * finishSpeed.fraction, finishSpeed.duration,
                                         finishSpeed.delay);
    }
    MoveCamera(host, finishCamera);
}

int32_t DrawContestWinner(const BaseChallengeEntity& contest, int32_t luck, Platform::Random& random) {
    // The most-bet index tells the table which outcome `luck` acts on; the random pick is then
    // made from the adjusted table.
    return Utils::RandomHelper::GetRandomItemFromProbabilities(
        contest.GetProbabilitiesWithLuck(contest.GetMostBetEntityIndex(), luck), random);
}

}  // namespace Velmora::Game
