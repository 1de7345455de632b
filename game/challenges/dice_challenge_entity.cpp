/*
 * Runs the dice challenge from stopping the runner to paying the bet. StartChallenge checks the
 * dice and queues the throw, then a repeating check waits until the dice sleep or the time limit
 * passes. The first two dice are read, the parity of their total picks the winning lens, and
 * FinishChallenge pays out, sinks the board and sends the runner on.
 */
#include "game/challenges/dice_challenge_entity.h"

#include <stdexcept>
#include <string>

#include "game/challenges/chance_board.h"
#include "game/challenges/ichallenge_host.h"
#include "game/runner/player_entity.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/text_label.h"

namespace Velmora::Game {

using Platform::Ease;
using Platform::Vector3;

void DiceChallengeEntity::Describe(Platform::Fields<DiceChallengeEntity>& f) {
    BaseChallengeEntity::Describe(f);
    f.Field("_diceBoardTransform", &DiceChallengeEntity::_diceBoardTransform)
        .Field("_diceEntities", &DiceChallengeEntity::_diceEntities)
        .Field("_restTimeLimit", &DiceChallengeEntity::_restTimeLimit);
}

void DiceChallengeEntity::StartChallenge(IChallengeHost& mediator) {
    _mediator = &mediator;
    // The size is tested first, so the two index reads happen only when those entries exist.
    if (_diceEntities.size() < 2 || !_diceEntities[0] || !_diceEntities[1])
        throw std::logic_error(Where() + ": _diceEntities needs two dice, the result reads the first two");
    if (PlayerEntity* player = mediator.ChallengePlayer()) player->UpdateSpeedWithAnimation({0, 0, 0}, StopSeconds, 0);
    // The queued callback tests this Ref before use, so a challenge that has gone by then throws
    // nothing.
    const Platform::Ref<DiceChallengeEntity> self(this);
    Tweens().Sequence(*this).AppendCallback([self] {
        if (self) self->ThrowDice();
    });
}

void DiceChallengeEntity::ThrowDice() {
    // Dice past the second are thrown too and must also come to rest, but they do not count
    // towards the total.
    for (const auto& die : _diceEntities)
        if (die) die->Throw();
    RunCheckerTask();
}

void DiceChallengeEntity::RunCheckerTask() {
    // Timing starts at the throw, not at StartChallenge, so the time limit covers only the roll.
    _checkedSeconds = 0;
    const Platform::Ref<DiceChallengeEntity> self(this);
    _checkerTask = Tweens()
                       .Sequence(*this)
                       .AppendInterval(CheckSeconds)
                       .AppendCallback([self] {
                           if (self) self->CheckDice();
                       })
                       .SetLoops(-1);
}

void DiceChallengeEntity::CheckDice() {
    // The total grows by 0.1 s per check, so a 6 s limit takes 60 checks. Float rounding may leave
    // the sum slightly under 6; the tolerance in the test below absorbs that.
    _checkedSeconds += CheckSeconds;
    // One moving die is enough to keep waiting; empty entries are passed over.
    bool resting = true;
    for (const auto& die : _diceEntities)
        if (die && !die->IsSleeping()) resting = false;
    // Dice that never settle (caught on a wall, jittering) are read as they lie.
    if (!resting && _checkedSeconds < _restTimeLimit - 1e-4f) return;
    if (!resting)
        Log(Where() + ": the dice were still moving " + std::to_string(_restTimeLimit) + " s after the throw; read as they lie");
    // Stops the repeating check before paying, since another pass would settle the same bet again.
    _checkerTask.Kill();
    const int a = _diceEntities[0]->GetDiceNumber();
    const int b = _diceEntities[1]->GetDiceNumber();
    // Dice showing 3 and 4 total 7, and (7 + 1) % 2 gives lens 0; 2 and 4 total 6 and give lens 1.
    // Two tilted dice total 0, which counts as even and gives lens 1.
    const int winner = WinnerOf(a, b);
    FinishChallenge(AmountOf(winner) * PrizeMultiplier, winner);
}

void DiceChallengeEntity::FinishChallenge(int prizeAmount, int winnerIndex) {
    const ChallengeResultType mood = GetChallengeResultType(prizeAmount, winnerIndex);
    PreparePrize(prizeAmount);
    PlayEmoji(mood, EmojiDelay);
    if (_diceBoardTransform) {
        TurnBoardIntoScenery(*_diceBoardTransform);
        Tweens().MoveLocalY(*_diceBoardTransform, BoardSinkHeight, BoardSinkSeconds).SetEase(Ease::InBack).SetTarget(this);
    }
    GivePrizeWithAnimation();
    // The mediator is set by StartChallenge, so a finish without a start leaves the runner alone.
    if (PlayerEntity* player = _mediator ? _mediator->ChallengePlayer() : nullptr)
        player->UpdateSpeedWithAnimation(Platform::Math::Forward, RestartSeconds, 0);
}

}  // namespace Velmora::Game
