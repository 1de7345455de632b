#pragma once
// The chess game: the board plays one of four designed endings, two won by white (lens
// 0) and two by black (lens 1), always one that matches the drawn winner; the loser's
// pieces then turn away, the board sinks, and the bet is paid × 3.
#include "game/challenges/base_challenge_entity.h"
#include "game/challenges/contest_staging.h"
#include "platform/assets/fields.h"
#include "platform/scene/ref.h"

#include <string_view>
#include <vector>

namespace Velmora::Platform {
class Animator;
class GameObject;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class ChessChallengeEntity : public BaseChallengeEntity {
public:
    static constexpr int PrizeMultiplier = 3;
    static constexpr int WhiteIndex = 0;
    static constexpr int BlackIndex = 1;
    static constexpr int EndingCount = 4;
    static constexpr std::string_view StateParameter = "state";
    static constexpr float AfterEndingWait = 0.5f;
    static constexpr float BeforeSinkWait = 1.0f;
    static constexpr float SinkDepth = 10.0f;
    static constexpr float SinkDuration = 1.0f;
    static constexpr float PieceTurnWait = 1.0f;
    static constexpr float PieceTurnDuration = 0.5f;
    static constexpr float PieceTurnDegrees = -90.0f;
    static constexpr ContestStaging Staging{{0, 1, 0}, ContestStaging::NoCloseUp, ContestStaging::NoCamera,
                                            {1, 1, 0}, ContestStaging::NoCamera};

    // The board's endings that show `winnerIndex` winning: [first, last + 1).
    struct EndingRange {
        int first;
        int end;
    };
    static constexpr EndingRange EndingsWonBy(int winnerIndex) {
        return winnerIndex == WhiteIndex ? EndingRange{1, 3} : EndingRange{3, 5};
    }
    static constexpr bool WhiteWinsEnding(int state) { return state == 1 || state == 2; }

    static void Describe(Platform::Fields<ChessChallengeEntity>& f);

    void StartChallenge(IChallengeHost& mediator) override;
    void FinishChallenge(int prizeAmount, int winnerIndex) override;
    int32_t GetPrizeMultiplier() const override { return PrizeMultiplier; }
    Probabilities GetProbabilities() const override { return {{0, 0.5f}, {1, 0.5f}}; }

    // The ending the board was set to, 0 before the game.
    int Ending() const { return _ending; }

private:
    void ChessTask(int winnerIndex);
    void AddForceToLoser(int winnerIndex);
    float AnimLength(int state) const;

    std::vector<Platform::Ref<Platform::GameObject>> blackPieces;
    std::vector<Platform::Ref<Platform::GameObject>> whitePieces;
    Platform::Ref<Platform::Animator> tableAnimator;
    std::vector<float> animLengths;
    Platform::Ref<Platform::Transform> challengeTransform;
    int _ending = 0;
};

}  // namespace Velmora::Game
