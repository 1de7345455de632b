/*
 * Plays a chess bet backwards from its drawn winner: ChessTask picks a board ending that agrees
 * with the winner, then queues the waits, the turning of the loser's pieces and the sinking of the
 * board. The bet is settled through FinishChallenge only when that whole sequence completes.
 */
#include "game/challenges/chess_challenge_entity.h"

#include "platform/animation/animator.h"
#include "platform/app/random.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/text_label.h"

namespace Velmora::Game {

void ChessChallengeEntity::Describe(Platform::Fields<ChessChallengeEntity>& f) {
    BaseChallengeEntity::Describe(f);
    f.Field("blackPieces", &ChessChallengeEntity::blackPieces);
    f.Field("whitePieces", &ChessChallengeEntity::whitePieces);
    f.Field("tableAnimator", &ChessChallengeEntity::tableAnimator);
    f.Field("animLengths", &ChessChallengeEntity::animLengths);
    f.Field("challengeTransform", &ChessChallengeEntity::challengeTransform);
}

void ChessChallengeEntity::StartChallenge(IChallengeHost& mediator) {
    _mediator = &mediator;
    Staging.Start(mediator);
    ChessTask(DrawContestWinner(*this, Luck(), RandomSource()));
}

float ChessChallengeEntity::AnimLength(int state) const {
    // A board without its lengths plays on at once rather than never paying out.
    const size_t i = static_cast<size_t>(state - 1);
    return i < animLengths.size() ? animLengths[i] : 0.0f;
}

void ChessChallengeEntity::ChessTask(int winnerIndex) {
    Platform::TweenSystem& tweens = Tweens();
    const EndingRange endings = EndingsWonBy(winnerIndex);
    _ending = RandomSource().Range(endings.first, endings.end);
    if (Platform::Animator* board = tableAnimator.Get()) board->SetInteger(StateParameter, _ending);

    const int prize = AmountOf(winnerIndex) * PrizeMultiplier;
    Platform::Sequence sequence = tweens.Sequence(this);
    // For an ending of 6 s the callback runs at 6.5 s, the sink starts at 7.5 s and the payout
    // comes at 8.5 s.
    sequence.AppendInterval(AnimLength(_ending) + AfterEndingWait)
        .AppendCallback([this, winnerIndex] { AddForceToLoser(winnerIndex); })
        .AppendInterval(BeforeSinkWait);
    if (Platform::Transform* board = challengeTransform.Get()) {
        Platform::Ref<Platform::GameObject> boardObject(board->GetGameObject());
        sequence.Append(tweens.MoveY(*board, -SinkDepth, SinkDuration)
                            .SetRelative(true)
                            .SetEase(Platform::Ease::InBack)
                            .OnComplete([boardObject] {
                                if (boardObject) boardObject->SetActive(false);
                            }));
    }
    // Completion belongs to the sequence, not to the sink, so a challenge without a board
    // transform still pays, right after the waits.
    sequence.OnComplete([this, prize, winnerIndex] { FinishChallenge(prize, winnerIndex); });
}

// No physical force is applied: each of the loser's pieces waits 1 s and turns by -90 degrees,
// which falls in the first half of the board's sink.
void ChessChallengeEntity::AddForceToLoser(int winnerIndex) {
    Platform::TweenSystem& tweens = Tweens();
    const auto& losers = winnerIndex == WhiteIndex ? blackPieces : whitePieces;
    for (const auto& piece : losers) {
        Platform::GameObject* go = piece.Get();
        if (!go) continue;
        // Each piece gets its own sequence, so they all turn together and the main sequence does
        // not wait for them.
        tweens.Sequence(this)
            .AppendInterval(PieceTurnWait)
            .Append(tweens.RotateLocal(go->GetTransform(), {0, PieceTurnDegrees, 0}, PieceTurnDuration)
                        .SetRelative(true));
    }
}

void ChessChallengeEntity::FinishChallenge(int prizeAmount, int winnerIndex) {
    const ChallengeResultType mood = GetChallengeResultType(prizeAmount, winnerIndex);
    PreparePrize(prizeAmount);
    PlayEmoji(mood, 0);
    GivePrizeWithAnimation();
    if (_mediator) Staging.Finish(*_mediator);
}

}  // namespace Velmora::Game
