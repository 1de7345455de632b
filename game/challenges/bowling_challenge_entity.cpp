/*
 * Acts out a bowling bet whose winner is already drawn when the balls start to roll.
 * StartChallenge keeps the host, starts the staging and hands the drawn index to ThrowBall. That
 * throws both balls and queues one sequence, which waits, settles the bet through FinishChallenge
 * and then sinks the lane.
 */
#include "game/challenges/bowling_challenge_entity.h"

#include "game/challenges/bowling_ball_entity.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/text_label.h"

namespace Velmora::Game {

void BowlingChallengeEntity::Describe(Platform::Fields<BowlingChallengeEntity>& f) {
    BaseChallengeEntity::Describe(f);
    f.Field("challengeTransform", &BowlingChallengeEntity::challengeTransform);
    f.Field("ballScripts", &BowlingChallengeEntity::ballScripts);
}

void BowlingChallengeEntity::StartChallenge(IChallengeHost& mediator) {
    _mediator = &mediator;
    Staging.Start(mediator);
    ThrowBall(DrawContestWinner(*this, Luck(), RandomSource()));
}

// The prize is worked out at throw time and captured by value: an amount of 10 on the winner's
// index pays 20.
void BowlingChallengeEntity::ThrowBall(int winnerIndex) {
    Platform::TweenSystem& tweens = Tweens();
    const int prize = AmountOf(winnerIndex) * PrizeMultiplier;
    if (BowlingBallEntity* ball = Contestant(ballScripts, winnerIndex)) ball->ThrowBall(true);
    // With two contestants, (winnerIndex + 1) % 2 is the other one: 0 gives 1 and 1 gives 0.
    if (BowlingBallEntity* ball = Contestant(ballScripts, (winnerIndex + 1) % 2)) ball->ThrowBall(false);
    Platform::Sequence sequence = tweens.Sequence(this);
    sequence.AppendInterval(FinishTime).AppendCallback([this, prize, winnerIndex] { FinishChallenge(prize, winnerIndex); });
    if (Platform::Transform* lane = challengeTransform.Get()) {
        Platform::Ref<Platform::GameObject> laneObject(lane->GetGameObject());
        // The target is an absolute height read now, before the wait, so a lane at y 2 sinks to
        // -3.
        sequence.Append(tweens.MoveY(*lane, lane->Position().y - LaneSinkDepth, LaneSinkDuration)
                            .SetEase(Platform::Ease::InBack)
                            .OnComplete([laneObject] {
                                if (laneObject) laneObject->SetActive(false);
                            }));
    }
}

void BowlingChallengeEntity::FinishChallenge(int prizeAmount, int winnerIndex) {
    const ChallengeResultType mood = GetChallengeResultType(prizeAmount, winnerIndex);
    PreparePrize(prizeAmount);
    PlayEmoji(mood, 0);
    GivePrizeWithAnimation();
    if (_mediator) Staging.Finish(*_mediator);
}

}  // namespace Velmora::Game
