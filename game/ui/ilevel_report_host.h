#pragma once
// What the level report asks of the level controller. The controller (or a small
// adapter over it) is bound under this interface in the game scene's container.
#include "game/shared/rewarded_video_result.h"

#include <cstdint>
#include <string>

namespace Velmora::Platform {
class LifetimeAnchor;
}

namespace Velmora::Game {

class GameView;

class ILevelReportHost {
public:
    virtual ~ILevelReportHost() = default;

    // The level loader's 1-based number of the level just played.
    virtual int32_t LevelIndex() const = 0;
    // The first offer of the remote order known to the level loader, neither unlocked nor
    // skipped; false and -1 when there is none.
    virtual bool FindNextLockedChallengeOffer(int32_t& id) = 0;
    // The sprite asset of that offer: the `IconPath` of the challenge offer record found
    // under `ChallengeOfferPathsById`[id]; empty when there is no such record.
    virtual std::string ChallengeOfferIconPath(int32_t id) = 0;
    // Shows a rewarded video when one is ready (`Ok`); `ErrorNotReady` when none is,
    // and then nothing is shown.
    virtual RewardedVideoResult ShouldShowRewardedVideo() = 0;
    // An interstitial chance, then the game scene reloads.
    virtual void AfterContinueButtonClicked() = 0;
    // The coin counter the claimed coins fly to.
    virtual GameView& GetGameView() = 0;
    // What the continue delay is tied to: the controller's, so that it outlives the
    // report (which is gone by then) but not the scene.
    virtual const Platform::LifetimeAnchor& TweenTarget() const = 0;
};

}  // namespace Velmora::Game
