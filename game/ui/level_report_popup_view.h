#pragma once
// The first popup after a finished level: how the run's coins came about, the progress
// towards the next challenge offer, and the two ways to take the coins (plain, or the
// remote multiple of them after a rewarded video). Whichever claim completes, coins fly
// to the counter, the profile gets them once, and the game goes on by the remote
// upgrade option.
//
// A rewarded claim that brings no reward (the video closed early, failed to play, failed
// to load, or there was none) gives the plain claim back, so the player is never left
// without a way on.
#include "core/base_popup_view.h"
#include "game/ads/irewarded_video_listener.h"
#include "game/ui/rewarded_choice.h"
#include "platform/assets/fields.h"
#include "platform/scene/ref.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Velmora::Game {

class CoinAnimationUIEntity;
class IABManager;
class IAdManager;
class IGameRemoteConfigManager;
class IHyperCasualAnalyticsManager;
class IHyperCasualPreferencesManager;
class ILevelReportHost;
class ILogManager;

class LevelReportPopupView final : public Core::BasePopupView, public IRewardedVideoListener {
public:
    static constexpr const char* IconTextFormat = "x{0}";
    static constexpr const char* ClaimButtonTextFormat = "{0}<sprite name=\"coin\">";
    static constexpr const char* ClaimWithRewardedButtonTextFormat = "{0}<sprite name=\"coin\">";
    static constexpr const char* ClaimWithRewardedButtonHintTextFormat = "CLAIM x{0}";
    static constexpr const char* ProgressionTextFormat = "%{0}";
    static constexpr const char* ProgressionUnlockedText = "UNLOCKED";

    static constexpr int32_t CoinAnimationAmount = 32;
    static constexpr float ClaimButtonRevealDelay = 2.0f;
    static constexpr float ClaimButtonRevealDuration = 0.25f;
    static constexpr float ProgressionDelay = 1.0f;
    static constexpr float ProgressionDuration = 1.5f;
    static constexpr float ProgressionUnlockedFrom = 0.99f;
    static constexpr float ContinueDelay = 0.3f;

    static void Describe(Platform::Fields<LevelReportPopupView>& f);
    void Inject(const Platform::Container& container);

    // Called by the level controller when the popup is created, before it is shown.
    void InitWithData(int64_t collectedCoins, int32_t tokenAmount, int32_t slotMultiplier);

    void OnInit() override;
    void OnShow() override;
    void OnHide() override;
    void OnDispose() override;

    void OnClaimWithRewardedButtonClicked();
    void OnClaimButtonClicked();

    void OnRewardedVideoLoaded(const std::string& adUnitId) override;
    void OnRewardedVideoFailed(const std::string& adUnitId, const std::string& errorMessage) override;
    void OnRewardedVideoPlayFailed(const std::string& adUnitId, const std::string& errorMessage) override;
    void OnRewardedVideoRewardReceived(const std::string& adUnitId, const Platform::AdReward& reward,
                                       const Platform::AdInfo& adInfo) override;
    void OnRewardedVideoClosed(const std::string& adUnitId) override;

    int64_t CollectedCoins() const { return _collectedCoins; }
    bool IsWatchedBefore() const { return _choice.IsWatchedBefore(); }
    // True from the moment a claim starts paying out (plain press or reward): no second one.
    bool IsClaimed() const { return _choice.IsDecided(); }
    // A rewarded video was asked for and has not ended yet; the plain claim waits for it.
    bool IsWaitingForRewardedVideo() const { return _choice.IsWaitingForRewardedVideo(); }

    Platform::Ref<Platform::GameObject> _progressionPanelGo;
    Platform::Ref<Platform::TextLabel> _tokenAmountTMP;
    Platform::Ref<Platform::TextLabel> _incomeMultiplierTMP;
    Platform::Ref<Platform::TextLabel> _slotMultiplierTMP;
    Platform::Ref<Platform::TextLabel> _progressionTMP;
    Platform::Ref<Platform::Image> _progressionBarImage;
    Platform::Ref<Platform::Image> _progressionIconImage;
    Platform::Ref<CoinAnimationUIEntity> _claimWithRewardedCoinAnimationUIEntity;
    Platform::Ref<CoinAnimationUIEntity> _claimCoinAnimationUIEntity;
    Platform::Ref<Platform::TextLabel> _claimWithRewardedButtonTMP;
    Platform::Ref<Platform::TextLabel> _claimButtonTMP;
    Platform::Ref<Platform::Transform> _claimWithRewardedButtonHintTransform;
    Platform::Ref<Platform::TextLabel> _claimWithRewardedButtonHintTMP;
    Platform::Ref<Platform::Button> _claimWithRewardedButton;
    Platform::Ref<Platform::Button> _claimButton;
    Platform::Ref<Platform::GameObject> _loadingIconGo;
    Platform::Ref<Platform::GameObject> _readyIconGo;

private:
    void Awake() override;
    void OnDestroy() override;

    void PlayProgressionAnimation();
    // The panel closes up where the hidden progress band stood, so no empty band parts the
    // figures from the claims.
    void CloseProgressionGap();
    void ShowProgression(float value);
    // A rewarded claim that brought no reward: the plain claim comes back (once revealed).
    void GiveBackPlainClaim();
    void PlayClaim(CoinAnimationUIEntity* effect, int64_t granted);
    void CompleteClaim(int64_t granted);
    void RemoveListener();
    std::string LevelName() const;

    // Services of the scene's container (the host) or the application's; all outlive the popup.
    ILevelReportHost* _mediator = nullptr;
    IHyperCasualPreferencesManager* _preferencesManager = nullptr;
    IGameRemoteConfigManager* _remoteConfigManager = nullptr;
    std::vector<IHyperCasualAnalyticsManager*> _analyticsManagers;
    std::vector<ILogManager*> _logManagers;
    IAdManager* _adManager = nullptr;
    IABManager* _abManager = nullptr;

    int64_t _collectedCoins = 0;
    RewardedChoice _choice{_claimWithRewardedButton, _claimButton, _readyIconGo, _loadingIconGo,
                           _claimWithRewardedButtonHintTransform};
    bool _progressionGapClosed = false;
    bool _isListening = false;
    Platform::EventHandle _claimClick = 0;
    Platform::EventHandle _claimWithRewardedClick = 0;
};

}  // namespace Velmora::Game
