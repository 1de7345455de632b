#pragma once
// What the contests share: how a contest handles the runner and the camera when it starts
// and when it finishes (which way the runner is slowed or stopped, whether it is centred,
// locked and posed for a close-up, where the camera goes), held by each contest as data
// so the seven differ only in their numbers; the luck-tilted draw of the winner; and the
// lookup of a contestant that tolerates a short or broken designer list.
#include "platform/math/math.h"
#include "platform/scene/ref.h"

#include <cstdint>
#include <vector>

namespace Velmora::Platform {
class Random;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class BaseChallengeEntity;
class IChallengeHost;

struct ContestStaging {
    // A tween of the runner's movement vector to fraction × forward.
    struct SpeedStep {
        float fraction;
        float duration;
        float delay;
    };
    // A tween of the camera's follow offset; `original` goes back to the designed offset.
    struct CameraStep {
        bool used;
        bool original;
        Platform::Vector3 offset;
        float duration;
        float delay;
    };
    // The close-up contests also lock steering, slide the runner to the middle and play
    // its punch pose at the start, and its idle pose at the finish.
    struct CloseUp {
        bool used;
        float centreDuration;
        float centreDelay;
    };

    SpeedStep startSpeed;
    CloseUp closeUp;
    CameraStep startCamera;
    SpeedStep finishSpeed;
    CameraStep finishCamera;

    static constexpr CameraStep NoCamera{false, false, {0, 0, 0}, 0, 0};
    static constexpr CameraStep CameraBack{true, true, {0, 0, 0}, 1, 0};
    static constexpr CloseUp NoCloseUp{false, 0, 0};

    // Applied to the host's runner and camera; a host without one of them skips it.
    void Start(IChallengeHost& host) const;
    void Finish(IChallengeHost& host) const;
};

// The winner of a drawn contest: the weighted pick over the contest's table with the
// most-bet outcome tilted by `luck`.
int32_t DrawContestWinner(const BaseChallengeEntity& contest, int32_t luck, Platform::Random& random);

// Contestant `index` of a designer list, or nullptr when the list is short or the object gone.
template <typename T>
T* Contestant(const std::vector<Platform::Ref<T>>& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].Get() : nullptr;
}

}  // namespace Velmora::Game
