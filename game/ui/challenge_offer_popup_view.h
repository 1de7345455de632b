#pragma once
// The offer of a new challenge and the levels that feature it, with a preview of the
// challenge. A rewarded video unlocks it (its levels are played next); the lose-it
// button, revealed after a remote interval, declines it for now.
//
// A video that brings no reward (it closed early, failed to play or to load, or there
// was none) gives the lose-it button back, so the popup can always be left.
#include "core/base_popup_view.h"
#include "game/ads/irewarded_video_listener.h"
#include "game/levels/challenge_offer.h"
#include "game/ui/rewarded_choice.h"
#include "platform/assets/fields.h"
#include "platform/scene/ref.h"
#include "platform/ui/button.h"
#include "platform/ui/camera_image.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Velmora::Platform {
class AssetDatabase;
class Screen;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class ChallengeOfferCompositionHolderEntity;
class IAdManager;
class IGameRemoteConfigManager;
class IGameScreensHost;
class IHyperCasualAnalyticsManager;
class IHyperCasualPreferencesManager;
class ILogManager;

class ChallengeOfferPopupView final : public Core::BasePopupView, public IRewardedVideoListener {
public:
    static constexpr const char* RewardedVideoLogFormat = "ShouldShowRewardedVideo: {0}";
    static constexpr float LoseItRevealDuration = 0.25f;

    static void Describe(Platform::Fields<ChallengeOfferPopupView>& f);
    void Inject(const Platform::Container& container);

    // Called by the opener right after creation, before the popup is shown.
    void InitWithData(int32_t id, const ChallengeOffer& model);

    void OnInit() override;
    void OnShow() override;
    void OnHide() override;
    void OnDispose() override;

    void OnClaimWithRewardedButtonClicked();
    void OnLoseItButtonClicked();

    void OnRewardedVideoLoaded(const std::string& adUnitId) override;
    void OnRewardedVideoFailed(const std::string& adUnitId, const std::string& errorMessage) override;
    void OnRewardedVideoPlayFailed(const std::string& adUnitId, const std::string& errorMessage) override;
    void OnRewardedVideoRewardReceived(const std::string& adUnitId, const Platform::AdReward& reward,
                                       const Platform::AdInfo& adInfo) override;
    void OnRewardedVideoClosed(const std::string& adUnitId) override;

    int32_t ChallengeOfferId() const { return _challengeOfferId; }
    const ChallengeOffer& Model() const { return _model; }
    bool IsWatchedBefore() const { return _choice.IsWatchedBefore(); }
    // A rewarded video was asked for and has not ended yet; the lose-it button waits for it.
    bool IsWaitingForRewardedVideo() const { return _choice.IsWaitingForRewardedVideo(); }
    // The live preview built from the offer's composition template under the game scene's
    // composition holder, or null (the icon shows).
    Platform::GameObject* Composition() const { return _composition.Get(); }

    Platform::Ref<Platform::TextLabel> _challengeNameTMP;
    Platform::Ref<Platform::Button> _claimWithRewardedButton;
    Platform::Ref<Platform::Button> _loseItButton;
    Platform::Ref<Platform::GameObject> _loadingIconGo;
    Platform::Ref<Platform::GameObject> _readyIconGo;
    Platform::Ref<Platform::Transform> _claimWithRewardedButtonHintTransform;
    // Shows the holder's preview camera: the composition, live, with nothing of the level.
    Platform::Ref<Platform::CameraImage> _previewCameraImage;
    // Shown with the offer's icon when its composition template does not exist yet.
    Platform::Ref<Platform::Image> _challengeIconImage;

private:
    void Awake() override;
    void OnDestroy() override;

    void LoadComposition(const std::string& path);
    void DisposeComposition();
    // A claim that brought no reward: the lose-it button comes back (once revealed).
    void GiveBackLoseIt();
    void RemoveListener();
    std::string LevelName() const;

    // Services of the scene's container (the host) or the application's; all outlive the popup.
    IGameScreensHost* _mediator = nullptr;
    IHyperCasualPreferencesManager* _preferencesManager = nullptr;
    IGameRemoteConfigManager* _remoteConfigManager = nullptr;
    std::vector<IHyperCasualAnalyticsManager*> _analyticsManagers;
    std::vector<ILogManager*> _logManagers;
    IAdManager* _adManager = nullptr;
    Platform::AssetDatabase* _assets = nullptr;
    const Platform::Screen* _screenForPreview = nullptr;  // the front end's; absent in headless runs

    RewardedChoice _choice{_claimWithRewardedButton, _loseItButton, _readyIconGo, _loadingIconGo,
                           _claimWithRewardedButtonHintTransform};
    int32_t _challengeOfferId = -1;
    ChallengeOffer _model;
    Platform::Ref<Platform::GameObject> _composition;
    Platform::Ref<ChallengeOfferCompositionHolderEntity> _holder;  // where _composition was built
    bool _isListening = false;
    Platform::EventHandle _claimClick = 0;
    Platform::EventHandle _loseItClick = 0;
};

}  // namespace Velmora::Game
