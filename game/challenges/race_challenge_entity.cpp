/*
 * Carries a race from curve choice to payout for the race types built on it. A derived
 * StartChallenge passes ChooseCurves to StartRunnersAfter, whose delayed call enters
 * PlayRacingTask and from there RunRace. RunRace starts one tween per runner that has a curve;
 * each update calls RunRunner, which reports arrivals to CrossFinishLine. The winner is the first
 * to arrive there, whatever RunRace drew, and the finish flags and next rank record the order of
 * arrival.
 */
#include "game/challenges/race_challenge_entity.h"

#include "game/challenges/ichallenge_host.h"
#include "platform/app/random.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/text_label.h"
#include "utils/random_helper.h"

namespace Velmora::Game {

std::vector<Platform::AnimationCurve> RaceChallengeEntity::ChooseCurves() {
    std::vector<Platform::AnimationCurve> chosen;
    if (_curves.empty()) {
        Log(Where() + ": field _curves is empty; the runners have no pace and stay where they are");
        return chosen;
    }
    const int count = static_cast<int>(_curves.size());
    // Drawn with replacement, so several runners can share a pace and differ only in duration.
    for (int i = 0; i < RunnerCount(); ++i) chosen.push_back(_curves[static_cast<size_t>(RandomSource().Range(0, count - 1))]);
    return chosen;
}

int RaceChallengeEntity::FinishedCount() const {
    int n = 0;
    for (bool f : FinishFlags()) n += f;
    return n;
}

// Null until StartChallenge has stored the host, and also when the host has no such object, so
// callers test the result.
PlayerEntity* RaceChallengeEntity::Player() const { return _mediator ? _mediator->ChallengePlayer() : nullptr; }
CameraTargetEntity* RaceChallengeEntity::CameraTarget() const {
    return _mediator ? _mediator->ChallengeCameraTarget() : nullptr;
}
VirtualCameraEntity* RaceChallengeEntity::VirtualCamera() const {
    return _mediator ? _mediator->ChallengeVirtualCamera() : nullptr;
}

void RaceChallengeEntity::StartRunnersAfter(float delay, std::vector<Platform::AnimationCurve> curves) {
    const Platform::Ref<RaceChallengeEntity> self(this);
    // The lambda owns the curves, since the caller's vector is gone by the time it fires.
    Tweens().DelayedCall(
        delay,
        [self, curves = std::move(curves)] {
            if (self) self->PlayRacingTask(curves);
        },
        this);
}

void RaceChallengeEntity::RunRace(const std::vector<Platform::AnimationCurve>& curves, const Timing& timing,
                                  bool drawWinner) {
    _mostBetIndex = -1;
    _drawnIndex = -1;
    if (drawWinner && HasLenses()) {
        _mostBetIndex = GetMostBetEntityIndex();
        _drawnIndex = Utils::RandomHelper::GetRandomItemFromProbabilities(
            GetProbabilitiesWithLuck(_mostBetIndex, Luck()), RandomSource());
    }
    _durations.assign(static_cast<size_t>(RunnerCount()), 0.0f);
    Platform::TweenSystem& tweens = Tweens();
    const Platform::Ref<RaceChallengeEntity> self(this);
    for (int i = 0; i < RunnerCount(); ++i) {
        const int r = RandomSource().Range(timing.RMin, timing.RMaxExclusive);
        float duration = static_cast<float>(r) / timing.Divisor * timing.Factor;
        // A shorter time favours the most-bet runner without settling the race: with r = 89, 5.93
        // - 0.5 = 5.43 s is still longer than another runner's 5 s.
        if (i == _mostBetIndex && _drawnIndex == _mostBetIndex) duration -= timing.HeadStart;
        _durations[static_cast<size_t>(i)] = duration;
        if (static_cast<size_t>(i) >= curves.size()) continue;  // no pace curve: it stays at the start
        // Copied because the tween goes on reading it after the caller's vector may have been
        // freed.
        const Platform::AnimationCurve curve = curves[static_cast<size_t>(i)];
        // Progress is linear in time, so changes of speed come from the pace curve alone.
        tweens
            .Float(
                0.0f, 1.0f, duration,
                [self, i, curve](float value) {
                    if (self) self->RunRunner(i, value, curve);
                },
                this)
            .SetEase(Platform::Ease::Linear)
            .OnComplete([self, i] {
                if (self) self->TriggerRunnerAnimation(i, "Idle");
            });
        TriggerRunnerAnimation(i, "Run");
    }
}

void RaceChallengeEntity::SetResultText(int i, const std::string& text) {
    if (i < 0 || static_cast<size_t>(i) >= _resultTMPs.size()) return;
    if (Platform::TextLabel* label = _resultTMPs[static_cast<size_t>(i)].Get()) label->SetText(text);
}

void RaceChallengeEntity::CrossFinishLine(int i) {
    std::vector<bool>& flags = MutableFinishFlags();
    if (i < 0 || static_cast<size_t>(i) >= flags.size() || flags[static_cast<size_t>(i)]) return;
    // Flagged first, so a FinishedCount taken inside FinishChallenge includes the winner, and
    // repeated updates past the line are ignored.
    flags[static_cast<size_t>(i)] = true;
    SetResultText(i, std::to_string(_nextRank));
    if (!_isFirstFinished) {
        _isFirstFinished = true;
        // Settled once, on the first arrival: an amount of 4 at multiplier 3 gives 12. Later
        // runners only get a place label.
        FinishChallenge(AmountOf(i) * GetPrizeMultiplier(), i);
    }
    ++_nextRank;
}

void RaceChallengeEntity::SettleBet(int prizeAmount, int winnerIndex) {
    const ChallengeResultType mood = GetChallengeResultType(prizeAmount, winnerIndex);
    PreparePrize(prizeAmount);
    PlayEmoji(mood, 0);
    GivePrizeWithAnimation();
}

}  // namespace Velmora::Game
