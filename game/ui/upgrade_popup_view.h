#pragma once
// The upgrades after a level (remote option `LevelEnd`), queued behind the level report:
// the same three buttons and purchase rules as the home view, and the continue button
// that moves on to the next level.
#include "core/base_popup_view.h"
#include "game/ads/irewarded_video_listener.h"
#include "game/shared/upgrade_item.h"
#include "game/ui/upgrade_shop.h"
#include "platform/assets/fields.h"
#include "platform/scene/ref.h"
#include "platform/ui/button.h"

#include <string>

namespace Velmora::Game {

class IAdManager;
class IGameScreensHost;

class UpgradePopupView final : public Core::BasePopupView, public IRewardedVideoListener {
public:
    using UpgradeItem = Game::UpgradeItem;
    using ButtonType = UpgradeButtonUIEntity::ButtonType;

    static constexpr float ContinueDelay = 0.3f;

    static void Describe(Platform::Fields<UpgradePopupView>& f);
    void Inject(const Platform::Container& container);

    void OnInit() override;
    void OnShow() override;
    void OnHide() override;
    void OnDispose() override;

    void OnLuckUpgradeButtonClicked(ButtonType type);
    void OnTokenUpgradeButtonClicked(ButtonType type);
    void OnIncomeUpgradeButtonClicked(ButtonType type);
    void OnContinueButtonClicked();

    void OnRewardedVideoFailed(const std::string& adUnitId, const std::string& errorMessage) override;
    void OnRewardedVideoExpired(const std::string& adUnitId) override;
    void OnRewardedVideoPlayFailed(const std::string& adUnitId, const std::string& errorMessage) override;
    void OnRewardedVideoRewardReceived(const std::string& adUnitId, const Platform::AdReward& reward,
                                       const Platform::AdInfo& adInfo) override;
    void OnRewardedVideoClosed(const std::string& adUnitId) override;

    UpgradeItem SelectedUpgradeItemForRewardedVideo() const { return _shop.SelectedUpgradeItemForRewardedVideo(); }

    Platform::Ref<UpgradeButtonUIEntity> _luckUIEntity;
    Platform::Ref<UpgradeButtonUIEntity> _tokenUIEntity;
    Platform::Ref<UpgradeButtonUIEntity> _incomeUIEntity;
    Platform::Ref<Platform::Button> _continueButton;

private:
    void Awake() override;
    void OnDestroy() override;

    void UpdateUpgradeButtonsState(bool forceForCoin) { _shop.UpdateUpgradeButtonsState(forceForCoin); }
    void Unsubscribe();
    void RemoveListener();

    // Services of the scene's container (the host) or the application's; all outlive the popup.
    IAdManager* _adManager = nullptr;
    IGameScreensHost* _mediator = nullptr;

    UpgradeShop _shop;
    bool _isListening = false;
    bool _isSubscribed = false;
    bool _isContinued = false;
    Platform::EventHandle _luckClick = 0;
    Platform::EventHandle _tokenClick = 0;
    Platform::EventHandle _incomeClick = 0;
    Platform::EventHandle _continueClick = 0;
};

}  // namespace Velmora::Game
