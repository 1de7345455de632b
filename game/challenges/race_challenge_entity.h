#pragma once
// What the five races share: the pace curves and result labels, the choice of one curve per
// runner, the drawn race durations with the most-bet runner's head start, one tween per
// runner that places it every update, and the finish line that settles the bet on the
// first arrival and labels every arrival with its place. Each race says how many runners
// it has, how it places them and how it stops and restarts the player.
#include "game/challenges/base_challenge_entity.h"
#include "platform/math/animation_curve.h"

#include <functional>
#include <string_view>
#include <vector>

namespace Velmora::Game {

class PlayerEntity;
class CameraTargetEntity;
class VirtualCameraEntity;

class RaceChallengeEntity : public BaseChallengeEntity {
public:
    // How long a race takes: r drawn in [RMin, RMaxExclusive), duration = r / Divisor ×
    // Factor, and the most-bet runner's head start when the draw lands on it.
    struct Timing {
        int RMin;
        int RMaxExclusive;
        float Divisor;
        float Factor;
        float HeadStart;
    };

    template <typename T>
    static void Describe(Platform::Fields<T>& f) {
        BaseChallengeEntity::Describe(f);
        f.Field("_curves", &RaceChallengeEntity::_curves).Field("_resultTMPs", &RaceChallengeEntity::_resultTMPs);
    }

    virtual int RunnerCount() const = 0;
    virtual const std::vector<bool>& FinishFlags() const = 0;

    // Step 6 of a race's start: entry i is _curves[k], k drawn in [0, count - 1) (the last
    // curve of several is never used; one curve serves every runner). Empty without curves.
    std::vector<Platform::AnimationCurve> ChooseCurves();

    // What the last race drew, for reports and tests: the most-bet runner, the drawn winner
    // (-1 when nothing was drawn), each runner's duration.
    int32_t MostBetIndex() const { return _mostBetIndex; }
    int32_t DrawnIndex() const { return _drawnIndex; }
    const std::vector<float>& Durations() const { return _durations; }
    bool IsFirstFinished() const { return _isFirstFinished; }
    int32_t NextRank() const { return _nextRank; }
    // Number of runners that have crossed the line.
    int FinishedCount() const;

    const std::vector<Platform::AnimationCurve>& Curves() const { return _curves; }
    const std::vector<Platform::Ref<Platform::TextLabel>>& ResultTMPs() const { return _resultTMPs; }

protected:
    // Draws (unless `drawWinner` is off) and starts every runner, curve i for runner i.
    void RunRace(const std::vector<Platform::AnimationCurve>& curves, const Timing& timing, bool drawWinner);
    // Called on every update of runner i's tween.
    virtual void RunRunner(int i, float value, const Platform::AnimationCurve& curve) = 0;
    virtual void TriggerRunnerAnimation(int /*i*/, std::string_view /*trigger*/) {}
    virtual std::vector<bool>& MutableFinishFlags() = 0;

    // Runner i crossed the line: its place on its label; the first one settles the bet.
    void CrossFinishLine(int i);
    // Mood, prize, emoji and the prize coming down: the first steps of every race's finish.
    void SettleBet(int prizeAmount, int winnerIndex);
    // Shared start steps, after the challenge types' own.
    void StartRunnersAfter(float delay, std::vector<Platform::AnimationCurve> curves);
    virtual void PlayRacingTask(const std::vector<Platform::AnimationCurve>& curves) = 0;

    PlayerEntity* Player() const;
    CameraTargetEntity* CameraTarget() const;
    VirtualCameraEntity* VirtualCamera() const;

    // The place label i shows; nothing when the designer gave fewer labels.
    void SetResultText(int i, const std::string& text);

    static constexpr Platform::Vector3 Forward{0, 0, 1};

private:
    std::vector<Platform::AnimationCurve> _curves;
    std::vector<Platform::Ref<Platform::TextLabel>> _resultTMPs;

    bool _isFirstFinished = false;
    int32_t _nextRank = 1;
    int32_t _mostBetIndex = -1;
    int32_t _drawnIndex = -1;
    std::vector<float> _durations;
};

}  // namespace Velmora::Game
