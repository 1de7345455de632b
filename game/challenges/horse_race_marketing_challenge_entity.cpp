/*
 * Runs a race of three horses on top of the shared race base, with betting that reopens while they
 * run. StartChallenge narrows the steering, slows the player and schedules PlayRacingTask; each
 * tween update then reaches RunHorse, which places a horse and watches two lines. The second horse
 * past the checkpoint triggers Eliminate, and the first past the finish leads through
 * CrossFinishLine to FinishChallenge. GameValues::PlatformMinMax is shared state, changed at the
 * start and put back at the finish.
 */
#include "game/challenges/horse_race_marketing_challenge_entity.h"

#include "game/runner/camera_target_entity.h"
#include "game/runner/player_entity.h"
#include "game/shared/game_values.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/text_label.h"

namespace Velmora::Game {

namespace {

// What draws an object's subtree: its meshes and world labels.
void SetDrawn(Platform::GameObject& root, bool drawn) {
    // Only renderers and labels are switched, so the object stays active and its other components
    // keep their state.
    std::vector<Platform::MeshRenderer*> meshes;
    root.GetComponentsInChildren(meshes, true);
    for (Platform::MeshRenderer* m : meshes) m->SetEnabled(drawn);
    std::vector<Platform::TextLabel*> labels;
    root.GetComponentsInChildren(labels, true);
    for (Platform::TextLabel* l : labels) l->SetEnabled(drawn);
}

}  // namespace

void HorseRaceMarketingChallengeEntity::Awake() {
    RaceChallengeEntity::Awake();
    for (const auto& lens : _liveBetLenses)
        if (lens) SetDrawn(*lens, false);
}

void HorseRaceMarketingChallengeEntity::StartChallenge(IChallengeHost& mediator) {
    // Lenses reopen during the race, so the player can enter another one; later calls end here
    // rather than launching a second race.
    if (_isStartedBefore) return;
    _isStartedBefore = true;
    const Platform::Ref<HorseRaceMarketingChallengeEntity> self(this);
    // The horses set off after 1 second and the lenses reopen after 2, so betting resumes about a
    // second into the run.
    Tweens()
        .Sequence(this)
        .AppendInterval(ReopenBetsAfter)
        .AppendCallback([self] {
            if (self) self->EnableLensEntitiesTriggerColliders();
        });
    _mediator = &mediator;
    GameValues::PlatformMinMax = RaceSteeringLimits;
    if (PlayerEntity* player = Player()) {
        player->UpdatePositionXWithAnimation(PlayerSideX, 1, 1);
        player->UpdateSpeedWithAnimation(Forward * 0.7f, 1, 0);
    }
    if (CameraTargetEntity* target = CameraTarget())
        target->UpdateOffsetWithAnimation(target->OriginalOffset() + Platform::Vector3{CameraSideX, 0, 0}, 1, 1);
    StartRunnersAfter(1.0f, ChooseCurves());
}

void HorseRaceMarketingChallengeEntity::PlayRacingTask(const std::vector<Platform::AnimationCurve>& curves) {
    // No winner is drawn, so both draw indices stay -1 and no horse gets a head start; durations
    // run from 60 / 15 × 3 = 12 s to 74 / 15 × 3 = 14.8 s.
    RunRace(curves, RaceTiming, false);
}

void HorseRaceMarketingChallengeEntity::RunHorse(int i, float value, const Platform::AnimationCurve& curve) {
    if (i < 0 || i >= 3 || static_cast<size_t>(i) >= _horseEntities.size()) return;
    const size_t n = static_cast<size_t>(i);
    // The eliminated horse freezes where it is.
    if (_horseCheckpointCount >= 2 && !_horseCheckpointFlags[n]) return;
    HorseEntity* horse = _horseEntities[n].Get();
    if (!horse) return;
    // TrackLength is 126.255, so a horse passes the checkpoint when its curve reaches about 0.317
    // and finishes at about 0.955.
    const float d = curve.Evaluate(value) * TrackLength;
    Platform::Transform& t = horse->GetTransform();
    t.SetLocalPosition({t.LocalPosition().x, 0, d});
    if (d >= FinishLine && !_horseFinishFlags[n]) {
        CrossFinishLine(i);
        return;
    }
    if (d >= Checkpoint && !_horseCheckpointFlags[n] && _horseCheckpointCount <= 2) {
        _horseCheckpointFlags[n] = true;
        ++_horseCheckpointCount;
        // Reached once: from here on the unflagged horse returns early above, so the count stays
        // at 2.
        if (_horseCheckpointCount == 2) Eliminate();
    }
}

void HorseRaceMarketingChallengeEntity::Eliminate() {
    // Exactly two flags are set at this point, so the one unset flag names the horse that is out.
    const int k = GetEleminatedHorseIndex();
    TriggerRunnerAnimation(k, "Idle");
    for (int j = 0; j < 3 && static_cast<size_t>(j) < _liveBetLenses.size(); ++j) {
        Platform::GameObject* lens = _liveBetLenses[static_cast<size_t>(j)].Get();
        if (!lens) continue;
        if (j == k)
            SetDrawn(*lens, true);
        else
            lens->SetActive(false);
    }
    if (PlayerEntity* player = Player()) player->UpdateSpeedWithAnimation(Forward * 0.74f, 1, 0);
}

int HorseRaceMarketingChallengeEntity::GetEleminatedHorseIndex() const {
    for (int i = 0; i < 3; ++i)
        if (!_horseCheckpointFlags[static_cast<size_t>(i)]) return i;
    return 0;
}

void HorseRaceMarketingChallengeEntity::TriggerRunnerAnimation(int i, std::string_view trigger) {
    if (i >= 0 && static_cast<size_t>(i) < _horseEntities.size())
        if (HorseEntity* horse = _horseEntities[static_cast<size_t>(i)].Get()) horse->TriggerAnimation(trigger);
}

void HorseRaceMarketingChallengeEntity::FinishChallenge(int prizeAmount, int winnerIndex) {
    SettleBet(prizeAmount, winnerIndex);
    GameValues::PlatformMinMax = GameValues::DefaultPlatformMinMax;
    if (PlayerEntity* player = Player()) player->UpdateSpeedWithAnimation(Forward, 1, 0);
    if (CameraTargetEntity* target = CameraTarget()) target->UpdateOffsetWithAnimation(target->OriginalOffset(), 1, 1);
}

}  // namespace Velmora::Game
