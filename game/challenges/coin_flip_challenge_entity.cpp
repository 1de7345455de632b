/*
 * Runs the coin flip from stopping the runner to paying the bet. StartChallenge queues the throw,
 * and a repeating check then polls the coin until it sleeps or the time limit passes. The face
 * read at that moment is used as the winner index for FinishChallenge, which prepares and gives
 * the prize, sinks the board and gets the runner moving again.
 */
#include "game/challenges/coin_flip_challenge_entity.h"

#include <stdexcept>
#include <string>

#include "game/challenges/chance_board.h"
#include "game/challenges/ichallenge_host.h"
#include "game/runner/player_entity.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/text_label.h"

namespace Velmora::Game {

using Platform::Ease;

void CoinFlipChallengeEntity::Describe(Platform::Fields<CoinFlipChallengeEntity>& f) {
    BaseChallengeEntity::Describe(f);
    f.Field("_diceBoardTransform", &CoinFlipChallengeEntity::_diceBoardTransform)
        .Field("_coinEntity", &CoinFlipChallengeEntity::_coinEntity)
        .Field("_restTimeLimit", &CoinFlipChallengeEntity::_restTimeLimit);
}

void CoinFlipChallengeEntity::StartChallenge(IChallengeHost& mediator) {
    _mediator = &mediator;
    if (!_coinEntity) throw std::logic_error(Where() + ": _coinEntity names no coin");
    if (PlayerEntity* player = mediator.ChallengePlayer()) player->UpdateSpeedWithAnimation({0, 0, 0}, StopSeconds, 0);
    // The callback holds a Ref and tests it, so it does nothing if this challenge has gone by the
    // time it runs.
    const Platform::Ref<CoinFlipChallengeEntity> self(this);
    Tweens().Sequence(*this).AppendCallback([self] {
        if (self) self->ThrowCoin();
    });
}

void CoinFlipChallengeEntity::ThrowCoin() {
    if (_coinEntity) _coinEntity->Throw();
    RunCheckerTask();
}

void CoinFlipChallengeEntity::RunCheckerTask() {
    // The total must restart with each throw, or time from an earlier one would shorten the wait.
    _checkedSeconds = 0;
    const Platform::Ref<CoinFlipChallengeEntity> self(this);
    // The handle is kept because CheckCoin stops this loop by killing it.
    _checkerTask = Tweens()
                       .Sequence(*this)
                       .AppendInterval(CheckSeconds)
                       .AppendCallback([self] {
                           if (self) self->CheckCoin();
                       })
                       .SetLoops(-1);
}

void CoinFlipChallengeEntity::CheckCoin() {
    // Time is counted in steps of 0.1 s, so a limit of 6 s is reached at the 60th check. Adding
    // 0.1f repeatedly can land just under 6, and the small tolerance below keeps that from costing
    // one more check.
    _checkedSeconds += CheckSeconds;
    // A coin that has gone counts as resting, so the challenge still ends, with face 0 as the
    // winner.
    const bool resting = !_coinEntity || _coinEntity->IsSleeping();
    // A coin that never settles (on its rim against a wall) is read as it lies.
    if (!resting && _checkedSeconds < _restTimeLimit - 1e-4f) return;
    if (!resting)
        Log(Where() + ": the coin was still moving " + std::to_string(_restTimeLimit) + " s after the throw; read as it lies");
    // Killed before the result is settled, so that no later check can finish the challenge and pay
    // again.
    _checkerTask.Kill();
    const int winner = _coinEntity ? _coinEntity->GetFaceIndex() : 0;
    // The winning side's amount is doubled: 50 on the winner gives a prize of 100.
    FinishChallenge(AmountOf(winner) * PrizeMultiplier, winner);
}

void CoinFlipChallengeEntity::FinishChallenge(int prizeAmount, int winnerIndex) {
    const ChallengeResultType mood = GetChallengeResultType(prizeAmount, winnerIndex);
    PreparePrize(prizeAmount);
    PlayEmoji(mood, EmojiDelay);
    if (_diceBoardTransform) {
        TurnBoardIntoScenery(*_diceBoardTransform);
        Tweens().MoveLocalY(*_diceBoardTransform, BoardSinkHeight, BoardSinkSeconds).SetEase(Ease::InBack).SetTarget(this);
    }
    GivePrizeWithAnimation();
    if (PlayerEntity* player = _mediator ? _mediator->ChallengePlayer() : nullptr)
        player->UpdateSpeedWithAnimation(Platform::Math::Forward, RestartSeconds, 0);
}

}  // namespace Velmora::Game
