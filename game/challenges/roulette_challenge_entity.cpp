/*
 * Decides a two-colour bet first and then plays a wheel animation that ends on the decided pocket.
 * StartChallenge checks the four transforms, draws colour and pocket, stops the player and hands
 * over to PlaySpin; the sequence's completion calls FinishChallenge, which pays and restarts the
 * player. The random result is fixed before anything moves, so the tweens only present it. The
 * stored host is needed again at the end to reach the player.
 */
#include "game/challenges/roulette_challenge_entity.h"

#include <stdexcept>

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

void RouletteChallengeEntity::Describe(Platform::Fields<RouletteChallengeEntity>& f) {
    BaseChallengeEntity::Describe(f);
    f.Field("_rouletteTransform", &RouletteChallengeEntity::_rouletteTransform)
        .Field("_rouletteInsideTransform", &RouletteChallengeEntity::_rouletteInsideTransform)
        .Field("_ballPivotTransform", &RouletteChallengeEntity::_ballPivotTransform)
        .Field("_ballTransform", &RouletteChallengeEntity::_ballTransform);
}

BaseChallengeEntity::Probabilities RouletteChallengeEntity::GetProbabilities() const {
    // Outcomes 0 and 1 are the colours, matching the pair DrawColour forms with (most + 1) % 2.
    return Probabilities{{0, 0.5f}, {1, 0.5f}};
}

void RouletteChallengeEntity::StartChallenge(IChallengeHost& mediator) {
    _mediator = &mediator;
    // PlaySpin dereferences all four, so a missing one stops the start here, before any draw or
    // change to the player.
    for (const auto* field : {&_rouletteTransform, &_rouletteInsideTransform, &_ballPivotTransform, &_ballTransform})
        if (!*field) throw std::logic_error(Where() + ": the wheel, its inside, the ball's pivot and the ball must all be set");
    const int32_t most = GetMostBetEntityIndex();
    _drawnColour = DrawColour(most);
    // The upper bound is exclusive, so this picks one of four choices, 0 to 3, within the drawn
    // colour.
    _drawnPocket = RoulettePockets::PocketOf(_drawnColour, RandomSource().Range(0, 4));
    if (PlayerEntity* player = mediator.ChallengePlayer()) player->UpdateSpeedWithAnimation({0, 0, 0}, StopSeconds, 0);
    PlaySpin(_drawnPocket, _drawnColour);
}

int RouletteChallengeEntity::DrawColour(int32_t most) {
    // A designed tutorial level lets the player's favourite win.
    const Probabilities table = IsAllocateTutorialActive() ? Probabilities{{most, 1.0f}, {(most + 1) % 2, 0.0f}}
                                                           : GetProbabilitiesWithLuck(most, Luck());
    return Utils::RandomHelper::GetRandomItemFromProbabilities(table, RandomSource());
}

void RouletteChallengeEntity::PlaySpin(int pocket, int colour) {
    Platform::TweenSystem& tweens = Tweens();
    const float ballDegrees = static_cast<float>(RoulettePockets::BallDegrees(pocket));
    const Platform::Ref<RouletteChallengeEntity> self(this);
    // Times add up from the start: lead-in to 0.25 s, both turns to 3.25, drop to 3.75, pause to
    // 4.0, sink to 4.75. Join runs the ball's turn alongside the wheel's; with equal length and
    // ease they end together.
    tweens.Sequence(*this)
        .AppendInterval(LeadInSeconds)
        .Append(tweens.RotateLocal(*_rouletteInsideTransform, {0, RoulettePockets::WheelTurnDegrees, 0}, SpinSeconds,
                                   RotateMode::FullAngle)
                    .SetEase(Ease::InOutCirc))
        .Join(tweens.RotateLocal(*_ballPivotTransform, {0, -ballDegrees, 0}, SpinSeconds, RotateMode::FullAngle)
                  .SetEase(Ease::InOutCirc))
        .Append(tweens.MoveLocal(*_ballTransform, RoulettePockets::BallRestPosition, DropSeconds).SetEase(Ease::OutBounce))
        .AppendInterval(PauseSeconds)
        .Append(tweens.MoveLocalY(*_rouletteTransform, SinkHeight, SinkSeconds).SetEase(Ease::InBack))
        .OnComplete([self, colour] {
            // The amount is read once the table has sunk, not at the start; 5 on the drawn colour
            // pays 5 × 2 = 10.
            if (self) self->FinishChallenge(self->AmountOf(colour) * PrizeMultiplier, colour);
        });
}

void RouletteChallengeEntity::FinishChallenge(int prizeAmount, int winnerIndex) {
    const ChallengeResultType mood = GetChallengeResultType(prizeAmount, winnerIndex);
    PreparePrize(prizeAmount);
    PlayEmoji(mood, 0);
    GivePrizeWithAnimation();
    if (PlayerEntity* player = _mediator ? _mediator->ChallengePlayer() : nullptr)
        player->UpdateSpeedWithAnimation(Platform::Math::Forward, RestartSeconds, 0);
}

}  // namespace Velmora::Game
