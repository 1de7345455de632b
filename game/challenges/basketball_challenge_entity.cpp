/*
 * Settles the shoot-out before a ball flies: the winner is drawn first, and the two shots are then
 * staged to show that result. One sequence bound to the contest waits for the longer shot, pays
 * out and sinks the hoop. StartChallenge has to come first, since it stores the host that
 * FinishChallenge hands to the staging.
 */
#include "game/challenges/basketball_challenge_entity.h"

#include "game/challenges/basketball_player_entity.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/text_label.h"

#include <algorithm>

namespace Velmora::Game {

void BasketballChallengeEntity::Describe(Platform::Fields<BasketballChallengeEntity>& f) {
    BaseChallengeEntity::Describe(f);
    f.Field("_hoopTransform", &BasketballChallengeEntity::_hoopTransform);
    f.Field("_rimTransform", &BasketballChallengeEntity::_rimTransform);
    f.Field("_basketballPlayerEntities", &BasketballChallengeEntity::_basketballPlayerEntities);
}

void BasketballChallengeEntity::StartChallenge(IChallengeHost& mediator) {
    _mediator = &mediator;
    Staging.Start(mediator);
    ShootThem(DrawContestWinner(*this, Luck(), RandomSource()));
}

void BasketballChallengeEntity::ShootThem(int winnerIndex) {
    Platform::TweenSystem& tweens = Tweens();
    // Without a rim transform both shooters aim at the contest's own position.
    const Platform::Vector3 rim = _rimTransform ? _rimTransform->Position() : GetTransform().Position();
    // Both shots start together; the shooters own their shots, the contest waits them out.
    float shotLength = 0;
    for (int i = 0; i < 2; ++i)
        if (BasketballPlayerEntity* shooter = Contestant(_basketballPlayerEntities, i))
            shotLength = std::max(shotLength, shooter->Shoot(rim, i == winnerIndex).Duration());
    // The bet is read now, so the amount paid is fixed before the shots land: 7 tokens on the
    // winner pay 14, an outcome without a lens pays 0.
    const int prize = AmountOf(winnerIndex) * PrizeMultiplier;
    Platform::Sequence sequence = tweens.Sequence(this);
    sequence.AppendInterval(shotLength).AppendInterval(FinishWait).AppendCallback([this, prize, winnerIndex] {
        FinishChallenge(prize, winnerIndex);
    });
    if (Platform::Transform* hoop = _hoopTransform.Get())
        sequence.Append(tweens.MoveLocalY(*hoop, HoopSunkHeight, HoopSinkDuration).SetEase(Platform::Ease::InBack));
}

void BasketballChallengeEntity::FinishChallenge(int prizeAmount, int winnerIndex) {
    const ChallengeResultType mood = GetChallengeResultType(prizeAmount, winnerIndex);
    // Must run before PlayEmoji, which treats the next emoji as the result's and sounds the
    // stinger.
    PreparePrize(prizeAmount);
    PlayEmoji(mood, 0);
    GivePrizeWithAnimation();
    if (_mediator) Staging.Finish(*_mediator);
}

}  // namespace Velmora::Game
