/*
 * Draws the winner and the choreography together at the start, then lets the winner's sequence
 * time the rest: its completion callback pays the prize and ends the staging. The loser's sequence
 * only has to share the choreography number and reports nothing back.
 */
#include "game/challenges/woman_fight_challenge_entity.h"

#include "game/challenges/woman_entity.h"
#include "platform/app/random.h"
#include "platform/ui/text_label.h"

namespace Velmora::Game {

void WomanFightChallengeEntity::Describe(Platform::Fields<WomanFightChallengeEntity>& f) {
    BaseChallengeEntity::Describe(f);
    f.Field("_womanEntities", &WomanFightChallengeEntity::_womanEntities);
}

void WomanFightChallengeEntity::StartChallenge(IChallengeHost& mediator) {
    _mediator = &mediator;
    const int winner = DrawContestWinner(*this, Luck(), RandomSource());
    // The + 1 lets choreography 3 be drawn, since the upper bound is not itself a result; 0 stays
    // reserved for "no fight yet".
    _choreography = RandomSource().Range(1, WomanEntity::ChoreographyCount + 1);
    Staging.Start(mediator);
    const int prize = AmountOf(winner) * PrizeMultiplier;
    WomanEntity* victor = Contestant(_womanEntities, winner);
    if (victor) {
        victor->PlayWinSequence(_choreography, [this, prize, winner] { FinishChallenge(prize, winner); });
    } else {
        // A fight missing its winner pays out at once rather than never.
        FinishChallenge(prize, winner);
    }
    // With two contestants the other one is (winner + 1) % 2: 0 gives 1 and 1 gives 0.
    if (WomanEntity* loser = Contestant(_womanEntities, (winner + 1) % 2)) loser->PlayLoseSequence(_choreography);
}

void WomanFightChallengeEntity::FinishChallenge(int prizeAmount, int winnerIndex) {
    const ChallengeResultType mood = GetChallengeResultType(prizeAmount, winnerIndex);
    PreparePrize(prizeAmount);
    PlayEmoji(mood, 0);
    GivePrizeWithAnimation();
    if (_mediator) Staging.Finish(*_mediator);
}

}  // namespace Velmora::Game
