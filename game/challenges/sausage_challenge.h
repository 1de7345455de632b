#pragma once
// The hot-dog eating contest: two kids eat their plates empty; the drawn kid eats faster
// from two seconds in, and whoever finishes first wins. Pays the bare bet back (bet × 1)
// half a second after the finish. Only the first kid to finish counts: a second finish
// within that half second pays nothing more.
#include "game/challenges/base_challenge_entity.h"
#include "game/challenges/contest_staging.h"
#include "platform/assets/fields.h"
#include "platform/scene/ref.h"

#include <vector>

namespace Velmora::Game {

class SausageKidEntity;

class SausageChallenge : public BaseChallengeEntity {
public:
    static constexpr int PrizeMultiplier = 2;
    static constexpr float EatingStartDelay = 1.0f;  // a delayed call: real seconds
    static constexpr float SpeedUpWait = 2.0f;
    static constexpr float SpeedUpDuration = 1.0f;
    static constexpr float FastSpeed = 1.5f;
    static constexpr float PrizeDelay = 0.5f;  // a delayed call: real seconds
    static constexpr ContestStaging Staging{{0, 1.25f, 0},
                                            {true, 1, 0.25f},
                                            {true, false, {0, 14, -10}, 1, 0.5f},
                                            {1, 1.25f, 0.5f},
                                            ContestStaging::CameraBack};

    static void Describe(Platform::Fields<SausageChallenge>& f);

    void StartChallenge(IChallengeHost& mediator) override;
    void FinishChallenge(int prizeAmount, int winnerIndex) override;
    int32_t GetPrizeMultiplier() const override { return PrizeMultiplier; }
    Probabilities GetProbabilities() const override { return {{0, 0.5f}, {1, 0.5f}}; }

    // The drawn kid (sped up) and the kid that finished first, -1 until known.
    int DrawnIndex() const { return _drawnIndex; }
    int WinnerIndex() const { return _winnerIndex; }

protected:
    void OnDestroy() override;

private:
    void OnFinished(SausageKidEntity& kidEntity);
    void StopListening();

    std::vector<Platform::Ref<SausageKidEntity>> _kidEntities;
    int _drawnIndex = -1;
    int _winnerIndex = -1;
};

}  // namespace Velmora::Game
