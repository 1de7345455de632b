/*
 * Sets two contestants eating after a short delay, speeds up the drawn one and lets their finish
 * events settle the result. The draw only favours a kid: OnFinished takes the winner from
 * whichever kid reports first, then schedules FinishChallenge. The handlers registered on the kids
 * refer to this object, so they are removed on the first finish, on payout and on destruction.
 */
#include "game/challenges/sausage_challenge.h"

#include "game/challenges/sausage_kid_entity.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/text_label.h"

namespace Velmora::Game {

void SausageChallenge::Describe(Platform::Fields<SausageChallenge>& f) {
    BaseChallengeEntity::Describe(f);
    f.Field("_kidEntities", &SausageChallenge::_kidEntities);
}

void SausageChallenge::StartChallenge(IChallengeHost& mediator) {
    _mediator = &mediator;
    Staging.Start(mediator);
    _drawnIndex = DrawContestWinner(*this, Luck(), RandomSource());
    Tweens().DelayedCall(
        EatingStartDelay,
        [this] {
            Platform::TweenSystem& tweens = Tweens();
            for (int i = 0; i < 2; ++i) {
                SausageKidEntity* kid = Contestant(_kidEntities, i);
                // A missing contestant is skipped, and the other still eats and can win.
                if (!kid) continue;
                // Subscribe before the clip starts, so that no finish can come before the handler
                // is in place.
                kid->OnFinished().Add(this, &SausageChallenge::OnFinished);
                kid->PlayEatingAnimation();
                if (i != _drawnIndex) continue;
                Platform::Ref<SausageKidEntity> fast(kid);
                // Speed climbs from 1 to 1.5 during the third second of eating: a two-second wait,
                // then a one-second ramp. The setter tests its reference because the kid may be
                // gone by then.
                tweens.Sequence(this)
                    .AppendInterval(SpeedUpWait)
                    .Append(tweens.Float(1.0f, FastSpeed, SpeedUpDuration,
                                         [fast](float speed) {
                                             if (fast) fast->SetSpeed(speed);
                                         },
                                         fast));
            }
        },
        Platform::Ref<Platform::Object>(this));
}

void SausageChallenge::OnFinished(SausageKidEntity& kidEntity) {
    // The first kid to finish wins; the contest stops listening at once, so the other
    // kid finishing before the prize is out neither wins nor pays a second time.
    if (_winnerIndex >= 0) return;
    // The position in _kidEntities is the contestant's index, the same one AmountOf and the draw
    // use. A kid not in the list leaves _winnerIndex at -1, so the contest stays open.
    int index = -1;
    for (int i = 0; i < static_cast<int>(_kidEntities.size()); ++i)
        if (_kidEntities[static_cast<size_t>(i)].Get() == &kidEntity) index = i;
    if (index < 0) return;
    _winnerIndex = index;
    StopListening();
    kidEntity.PlayWinningAnimation();
    if (SausageKidEntity* other = Contestant(_kidEntities, (index + 1) % 2)) other->PlayLosingAnimation();
    // The index is captured, but the amount is looked up when the delay ends.
    Tweens().DelayedCall(
        PrizeDelay, [this, index] { FinishChallenge(AmountOf(index), index); }, Platform::Ref<Platform::Object>(this));
}

void SausageChallenge::StopListening() {
    for (const auto& kid : _kidEntities)
        if (SausageKidEntity* k = kid.Get()) k->OnFinished().Remove(this, &SausageChallenge::OnFinished);
}

void SausageChallenge::FinishChallenge(int prizeAmount, int winnerIndex) {
    // This method is public and can run without OnFinished before it, so it drops the handlers
    // itself.
    StopListening();
    const ChallengeResultType mood = GetChallengeResultType(prizeAmount, winnerIndex);
    PreparePrize(prizeAmount);
    PlayEmoji(mood, 0);
    GivePrizeWithAnimation();
    if (_mediator) Staging.Finish(*_mediator);
}

void SausageChallenge::OnDestroy() {
    StopListening();
    BaseChallengeEntity::OnDestroy();
}

}  // namespace Velmora::Game
