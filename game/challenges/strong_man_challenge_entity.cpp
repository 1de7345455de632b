/*
 * Draws the winner first, then lays out both pulls to match. RunMans puts the two moves in one
 * sequence that ends in FinishChallenge, while the winner's own move triggers SetFinalAnims on
 * arrival. Missing men, curves or props are tolerated, and the prize is still paid.
 */
#include "game/challenges/strong_man_challenge_entity.h"

#include "game/challenges/strong_man_entity.h"
#include "platform/app/random.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/text_label.h"

namespace Velmora::Game {

namespace {

// Adapts a curve to the plain function and context pointer that SetEase takes; the context must be
// an AnimationCurve.
float EvaluateCurve(float t, void* curve) { return static_cast<const Platform::AnimationCurve*>(curve)->Evaluate(t); }

}  // namespace

void StrongManChallengeEntity::Describe(Platform::Fields<StrongManChallengeEntity>& f) {
    BaseChallengeEntity::Describe(f);
    f.Field("destination", &StrongManChallengeEntity::destination);
    f.Field("challengeObjects", &StrongManChallengeEntity::challengeObjects);
    f.Field("animCurves", &StrongManChallengeEntity::animCurves);
    f.Field("mans", &StrongManChallengeEntity::mans);
}

void StrongManChallengeEntity::StartChallenge(IChallengeHost& mediator) {
    _mediator = &mediator;
    Staging.Start(mediator);
    RunMans(DrawContestWinner(*this, Luck(), RandomSource()));
}

// The result points into animCurves, so that vector must not be resized while a pull is running.
// Each man draws separately, and both may get the same curve.
Platform::AnimationCurve* StrongManChallengeEntity::DrawCurve() {
    if (animCurves.empty()) return nullptr;  // the default ease then
    return &animCurves[static_cast<size_t>(RandomSource().Range(0, static_cast<int>(animCurves.size())))];
}

void StrongManChallengeEntity::RunMans(int winnerIndex) {
    Platform::TweenSystem& tweens = Tweens();
    _pullSeconds = RandomSource().Range(MinPullSeconds, MaxPullSeconds);
    const float d = _pullSeconds;
    for (int i = 0; i < 2; ++i)
        if (StrongManEntity* man = Contestant(mans, i)) man->SetAnimation(StrongManEntity::PullingState);

    // Without a destination the goal line is this entity's own x.
    const float goalX = destination ? destination->Position().x : GetTransform().Position().x;
    Platform::Sequence sequence = tweens.Sequence(this);
    // With d = 4 the winner reaches goalX at 4 seconds and the loser stops at goalX - 1 at 4.5.
    // The half-second wait after the longer pull then puts the finish at 5.
    const struct {
        int index;
        float x;
        float duration;
    } pulls[] = {{winnerIndex, goalX, d}, {(winnerIndex + 1) % 2, goalX - LoserShortBy, d + LoserExtraSeconds}};
    for (const auto& pull : pulls) {
        Platform::AnimationCurve* curve = DrawCurve();
        StrongManEntity* man = Contestant(mans, pull.index);
        if (!man) {
            // An empty tween of the same length stands in for a missing man, so the sequence keeps
            // its timing and still pays.
            sequence.Insert(0, tweens.Float(0, 1, pull.duration, [](float) {}, this));
            continue;
        }
        Platform::TweenHandle move = tweens.MoveX(man->GetTransform(), pull.x, pull.duration);
        if (curve) move.SetEase(&EvaluateCurve, curve);  // the curve lives in this component, as long as the tween
        // Poses are struck when the winner arrives, not at the end of the sequence.
        if (pull.index == winnerIndex) move.OnComplete([this, winnerIndex] { SetFinalAnims(winnerIndex); });
        // Both moves go in at time 0 so that they run side by side; appending would make the men
        // pull in turn.
        sequence.Insert(0, move);
    }
    // The prize is fixed as the pull starts: an amount of 10 gives 30.
    const int prize = AmountOf(winnerIndex) * PrizeMultiplier;
    sequence.AppendInterval(AfterPullWait)
        .OnComplete([this, prize, winnerIndex] { FinishChallenge(prize, winnerIndex); });
}

void StrongManChallengeEntity::SetFinalAnims(int winnerIndex) {
    if (StrongManEntity* winner = Contestant(mans, winnerIndex)) winner->SetAnimation(StrongManEntity::WinnerState);
    if (StrongManEntity* loser = Contestant(mans, (winnerIndex + 1) % 2)) loser->SetAnimation(StrongManEntity::LoserState);
}

void StrongManChallengeEntity::FinishChallenge(int prizeAmount, int winnerIndex) {
    if (Platform::Transform* props = challengeObjects.Get()) {
        // The sink tween outlasts this call, so its callback holds a reference it can test rather
        // than a bare pointer to the props.
        Platform::Ref<Platform::GameObject> propsObject(props->GetGameObject());
        // Lowers the props by 10 from their current height, then switches them off. The payout
        // below does not wait for this.
        Tweens()
            .MoveY(*props, -SinkDepth, SinkDuration)
            .SetRelative(true)
            .SetEase(Platform::Ease::InBack)
            .OnComplete([propsObject] {
                if (propsObject) propsObject->SetActive(false);
            });
    }
    const ChallengeResultType mood = GetChallengeResultType(prizeAmount, winnerIndex);
    PreparePrize(prizeAmount);
    PlayEmoji(mood, 0);
    GivePrizeWithAnimation();
    if (_mediator) Staging.Finish(*_mediator);
}

}  // namespace Velmora::Game
