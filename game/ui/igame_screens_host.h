#pragma once
// What the home view, the upgrade popup and the challenge offer popup ask of the level
// controller. The controller (or a small adapter over it) is bound under this interface
// in the game scene's container; the screens reach the popup queue through their scene.
#include "game/shared/rewarded_video_result.h"

#include <cstdint>
#include <string>

namespace Velmora::Platform {
class LifetimeAnchor;
class Transform;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class ChallengeOfferCompositionHolderEntity;
class GameView;

class IGameScreensHost {
public:
    virtual ~IGameScreensHost() = default;

    // The level loader's 1-based number of the current level; valid from the moment the
    // scene initialises its views.
    virtual int32_t LevelIndex() const = 0;
    // Shows a rewarded video when one is ready and stamps the last ad time (`Ok`);
    // `ErrorNotReady` when none is, and then nothing is shown.
    virtual RewardedVideoResult ShouldShowRewardedVideo() = 0;
    // Tops the runner's starting tokens up to the profile's token level.
    virtual void UpdatePlayerWithTokens() = 0;
    // The token groups refresh their value texts for the profile's income level.
    virtual void UpdateValueTextAfterIncomeUpgrade() = 0;
    // An interstitial chance, then the game scene reloads.
    virtual void AfterContinueButtonClicked() = 0;
    // The asset path of the challenge offer record under `ChallengeOfferPathsById`[id];
    // empty when the table has no such id.
    virtual std::string ChallengeOfferPath(int32_t id) const = 0;
    // Where the offer popup builds its live preview (the game scene's composition holder);
    // null when the scene has none, and the popup then shows the offer's icon.
    virtual ChallengeOfferCompositionHolderEntity* ChallengeCompositionHolder() = 0;
    // The coin counter, refreshed after a purchase.
    virtual GameView& GetGameView() = 0;
    // What the continue delay is tied to: the controller's, so that it outlives the
    // popup (which is gone by then) but not the scene.
    virtual const Platform::LifetimeAnchor& TweenTarget() const = 0;
};

}  // namespace Velmora::Game
