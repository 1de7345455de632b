/*
 * Runs two timers side by side, one per drinker, and lets the first to complete settle the
 * contest; no winner is drawn, so luck has no say in who wins. The drinkers only show animations,
 * and a missing one changes nothing in the timing. Both completions meet in OnDrinkFinished, where
 * _isFinished lets a single one through.
 */
#include "game/challenges/beverage_challenge.h"

#include "game/challenges/beverage_man_entity.h"
#include "platform/app/random.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/text_label.h"

namespace Velmora::Game {

void BeverageChallenge::Describe(Platform::Fields<BeverageChallenge>& f) {
    BaseChallengeEntity::Describe(f);
    f.Field("_manEntities", &BeverageChallenge::_manEntities);
    f.Field("_curves", &BeverageChallenge::_curves);
    f.Field("_isFinished", &BeverageChallenge::_isFinished);
}

void BeverageChallenge::StartChallenge(IChallengeHost& mediator) {
    _mediator = &mediator;
    Staging.Start(mediator);
    PlayDrinkingTask(_curves);
}

void BeverageChallenge::PlayDrinkingTask(const std::vector<Platform::AnimationCurve>&) {
    Platform::TweenSystem& tweens = Tweens();
    for (int i = 0; i < 2; ++i) {
        if (BeverageManEntity* man = Contestant(_manEntities, i)) man->PlayDrinkingAnimation();
        const float r = RandomSource().Range(DrinkMinSeconds, DrinkMaxSeconds);
        // Drinker 0 completes 3.75 to 4.75 s after the start and drinker 1 after 5.75 to 6.75 s,
        // so the spans cannot overlap. The float tween has an empty setter and serves purely as a
        // clock.
        tweens.Sequence(this)
            .AppendInterval(DrinkStartWait)
            .Append(tweens.Float(0.0f, DrinkEndValue, r + LaterDrinkerHandicap * static_cast<float>(i), [](float) {}, this))
            .OnComplete([this, i] { OnDrinkFinished(i); });
    }
}

void BeverageChallenge::OnDrinkFinished(int index) {
    // The slower drinker's timer still completes later; without this test it would settle the
    // contest a second time.
    if (_isFinished) return;
    _isFinished = true;
    if (BeverageManEntity* man = Contestant(_manEntities, index)) man->PlayWinningAnimation();
    if (BeverageManEntity* other = Contestant(_manEntities, (index + 1) % 2)) other->PlayLosingAnimation();
    FinishChallenge(AmountOf(index), index);
}

void BeverageChallenge::FinishChallenge(int prizeAmount, int winnerIndex) {
    const ChallengeResultType mood = GetChallengeResultType(prizeAmount, winnerIndex);
    PreparePrize(prizeAmount);
    PlayEmoji(mood, 0);
    GivePrizeWithAnimation();
    if (_mediator) Staging.Finish(*_mediator);
}

}  // namespace Velmora::Game
