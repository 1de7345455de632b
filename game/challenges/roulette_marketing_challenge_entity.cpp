/*
 * Runs the whole spin as one tween sequence laid out in advance. StartChallenge checks the wheel
 * lists, draws the colour, slows the player and hands over to PlaySpins; callbacks in that
 * sequence then run AfterRound between wheels and FinishChallenge at the end. The colour is
 * settled before a wheel moves, and the angles are computed to land on it. _mediator is stored
 * first because the later callbacks reach the player through it.
 */
#include "game/challenges/roulette_marketing_challenge_entity.h"

#include <stdexcept>
#include <string>

#include "game/challenges/ichallenge_host.h"
#include "game/challenges/roulette_pockets.h"
#include "game/runner/player_entity.h"
#include "platform/app/random.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/text_label.h"
#include "utils/random_helper.h"

namespace Velmora::Game {

using Platform::Ease;
using Platform::RotateMode;
using Platform::Vector3;

void RouletteMarketingChallengeEntity::Describe(Platform::Fields<RouletteMarketingChallengeEntity>& f) {
    BaseChallengeEntity::Describe(f);
    f.Field("_rouletteTransforms", &RouletteMarketingChallengeEntity::_rouletteTransforms)
        .Field("_rouletteInsideTransforms", &RouletteMarketingChallengeEntity::_rouletteInsideTransforms)
        .Field("_ballPivotTransforms", &RouletteMarketingChallengeEntity::_ballPivotTransforms)
        .Field("_ballTransforms", &RouletteMarketingChallengeEntity::_ballTransforms);
}

// DrawColour builds its own table, so a change to these odds does not reach the draw.
BaseChallengeEntity::Probabilities RouletteMarketingChallengeEntity::GetProbabilities() const {
    return Probabilities{{0, 0.5f}, {1, 0.5f}};
}

void RouletteMarketingChallengeEntity::StartChallenge(IChallengeHost& mediator) {
    _mediator = &mediator;
    // PlaySpins uses one wheel number to index all four lists and dereferences what it finds
    // without a check. Sizes and nodes are therefore verified here, before the colour is drawn or
    // the player slowed.
    for (const auto* list : {&_rouletteTransforms, &_rouletteInsideTransforms, &_ballPivotTransforms, &_ballTransforms}) {
        if (list->size() != WheelCount)
            throw std::logic_error(Where() + ": every wheel list must name " + std::to_string(WheelCount) + " wheels, one holds " +
                                   std::to_string(list->size()));
        for (const auto& node : *list)
            if (!node) throw std::logic_error(Where() + ": a wheel list names a node that is not in the composition");
    }
    _drawnColour = DrawColour(GetMostBetEntityIndex());
    // Without a player the wheels still spin and the prize is still paid; the speed changes alone
    // are skipped.
    if (PlayerEntity* player = mediator.ChallengePlayer())
        player->UpdateSpeedWithAnimation(Platform::Math::Forward * SlowSpeed, SlowSeconds, 0);
    PlaySpins(_drawnColour);
}

int RouletteMarketingChallengeEntity::DrawColour(int32_t most) {
    // The other of two colours: most 0 gives 1, and most 1 gives 0.
    const int other = (most + 1) % 2;
    // While the tutorial is active the weights are 1 and 0, so the draw yields the most-bet
    // colour.
    const Probabilities table = IsAllocateTutorialActive() ? Probabilities{{most, 1.0f}, {other, 0.0f}}
                                                           : Probabilities{{most, 0.5f}, {other, 0.5f}};
    return Utils::RandomHelper::GetRandomItemFromProbabilities(table, RandomSource());
}

void RouletteMarketingChallengeEntity::PlaySpins(int colour) {
    Platform::TweenSystem& tweens = Tweens();
    // The callbacks capture this reference and test it before use, so one that runs after the
    // entity has gone does nothing.
    const Platform::Ref<RouletteMarketingChallengeEntity> self(this);
    Platform::Sequence sequence = tweens.Sequence(*this).AppendInterval(LeadInSeconds);
    for (int k = 0; k < WheelCount; ++k) {
        const size_t w = static_cast<size_t>(k);
        // Colour 1 on wheel 0 means pocket 1 + 12 = 13, and 13 * 360 / 16 is 292 in integers, so
        // the angle is 1454 + 292 = 1746 degrees. It is negated below to send the ball round
        // against the wheel.
        const float ballDegrees = static_cast<float>(RoulettePockets::BallDegrees(RoulettePockets::MarketingPocketOf(colour, k)));
        // Join runs the ball's circling alongside the wheel's turn; the drop and the sink are
        // appended and wait for them. A round thus lasts 2 + 0.5 + 0.75 = 3.25 seconds, and the
        // next wheel starts after this one has sunk. The sink is relative, so each wheel goes down
        // from wherever it stands.
        sequence
            .Append(tweens.RotateLocal(*_rouletteInsideTransforms[w], {0, RoulettePockets::WheelTurnDegrees, 0}, SpinSeconds,
                                       RotateMode::FullAngle)
                        .SetEase(Ease::InOutCirc))
            .Join(tweens.RotateLocal(*_ballPivotTransforms[w], {0, -ballDegrees, 0}, SpinSeconds, RotateMode::FullAngle)
                      .SetEase(Ease::InOutCirc))
            .Append(tweens.MoveLocal(*_ballTransforms[w], RoulettePockets::BallRestPosition, DropSeconds).SetEase(Ease::OutBounce))
            .Append(tweens.MoveLocal(*_rouletteTransforms[w], {0, -SinkDepth, 0}, SinkSeconds).SetRelative().SetEase(Ease::InBack));
        // The last wheel gets no round callback, because FinishChallenge shows the closing mood.
        if (k < WheelCount - 1)
            sequence.AppendCallback([self, k, colour] {
                if (self) self->AfterRound(k, colour);
            });
    }
    sequence.AppendInterval(TailSeconds).OnComplete([self, colour] {
        if (!self) return;
        self->MoveEmojiHolderAheadOfPlayer();
        // The prize covers all wheels at once: an amount of 10 on the drawn colour gives 10 * 2 *
        // 4 = 80. The amount is read here, at the end of the spin.
        self->FinishChallenge(self->AmountOf(colour) * PrizeMultiplier * WheelCount, colour);
    });
}

void RouletteMarketingChallengeEntity::AfterRound(int wheel, int colour) {
    // The holder is moved before PlayEmoji because the player has walked on since the last round.
    MoveEmojiHolderAheadOfPlayer();
    // Each round's mood weighs one wheel's prize against one wheel's pot, and draws no luck.
    const ChallengeResultType mood = GetChallengeResultType(AmountOf(colour) * PrizeMultiplier, -1);
    _roundMoods.push_back(mood);
    PlayEmoji(mood, 0);
    // The pace rises once, from 0.4 to 0.48 of forward, after the first wheel; later rounds leave
    // it alone.
    if (wheel == 0)
        if (PlayerEntity* player = _mediator ? _mediator->ChallengePlayer() : nullptr)
            player->UpdateSpeedWithAnimation(Platform::Math::Forward * WalkSpeed, WalkSeconds, 0);
}

// Changes z alone and keeps the holder's x and y: a player at z 20 puts it at z 23. Does nothing
// if the holder or the player is missing.
void RouletteMarketingChallengeEntity::MoveEmojiHolderAheadOfPlayer() {
    Platform::Transform* holder = EmojiHolderTransform();
    PlayerEntity* player = _mediator ? _mediator->ChallengePlayer() : nullptr;
    if (!holder || !player) return;
    const Vector3 at = holder->Position();
    holder->SetPosition({at.x, at.y, player->GetTransform().Position().z + EmojiAheadOfPlayer});
}

void RouletteMarketingChallengeEntity::FinishChallenge(int prizeAmount, int winnerIndex) {
    const ChallengeResultType mood = GetChallengeResultType(prizeAmount, winnerIndex);
    PreparePrize(prizeAmount);
    PlayEmoji(mood, 0);
    GivePrizeWithAnimation();
    // Brings the player back to full forward speed, undoing the slowdown from StartChallenge and
    // AfterRound.
    if (PlayerEntity* player = _mediator ? _mediator->ChallengePlayer() : nullptr)
        player->UpdateSpeedWithAnimation(Platform::Math::Forward, RestartSeconds, RestartDelay);
}

}  // namespace Velmora::Game
