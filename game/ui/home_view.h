#pragma once
// The screen before the first touch of a level; the level start hides it. With the
// remote option `Home` it sells the three upgrades (the same rules as the upgrade
// popup); it also opens the settings and, when the current level has one, the
// challenge offer of that level.
#include "core/base_view.h"
#include "game/ads/irewarded_video_listener.h"
#include "game/ui/upgrade_shop.h"
#include "platform/assets/fields.h"
#include "platform/scene/ref.h"
#include "platform/ui/button.h"

#include <cstdint>
#include <string>

namespace Velmora::Platform {
class AssetDatabase;
}

namespace Velmora::Game {

class IABManager;
class IAdManager;
class IGameScreensHost;

class HomeView final : public Core::BaseView, public IRewardedVideoListener {
public:
    using ButtonType = UpgradeButtonUIEntity::ButtonType;

    static constexpr const char* SettingsPopupViewName = "SettingsPopupView";
    static constexpr const char* ChallengeOfferPopupViewName = "ChallengeOfferPopupView";

    static void Describe(Platform::Fields<HomeView>& f);
    void Inject(const Platform::Container& container);

    void OnInit() override;
    void OnHide() override;
    void OnDispose() override {}

    void OnLuckUpgradeButtonClicked(ButtonType type);
    void OnTokenUpgradeButtonClicked(ButtonType type);
    void OnIncomeUpgradeButtonClicked(ButtonType type);
    void OnSettingsButtonClicked();
    // Opens the offer whose id is the current level number, when there is one.
    void OnShowButtonClicked();

    void OnRewardedVideoFailed(const std::string& adUnitId, const std::string& errorMessage) override;
    void OnRewardedVideoExpired(const std::string& adUnitId) override;
    void OnRewardedVideoPlayFailed(const std::string& adUnitId, const std::string& errorMessage) override;
    void OnRewardedVideoRewardReceived(const std::string& adUnitId, const Platform::AdReward& reward,
                                       const Platform::AdInfo& adInfo) override;
    void OnRewardedVideoClosed(const std::string& adUnitId) override;

    UpgradeItem SelectedUpgradeItemForRewardedVideo() const { return _shop.SelectedUpgradeItemForRewardedVideo(); }
    bool IsListening() const { return _isListening; }

    Platform::Ref<Platform::GameObject> _drag0Go;
    Platform::Ref<Platform::GameObject> _drag1Go;
    Platform::Ref<UpgradeButtonUIEntity> _luckUIEntity;
    Platform::Ref<UpgradeButtonUIEntity> _tokenUIEntity;
    Platform::Ref<UpgradeButtonUIEntity> _incomeUIEntity;
    Platform::Ref<Platform::Button> _settingsButton;
    Platform::Ref<Platform::Button> _showButton;

private:
    void Awake() override;
    void OnDestroy() override;

    void UpdateUpgradeButtonsState(bool forceForCoin) { _shop.UpdateUpgradeButtonsState(forceForCoin); }
    // The path of the current level's offer record, or empty when it has none.
    std::string CurrentChallengeOfferPath() const;
    void Subscribe();
    void Unsubscribe();

    // Services of the scene's container (the host) or the application's; all outlive the view.
    IABManager* _abManager = nullptr;
    IAdManager* _adManager = nullptr;
    IGameScreensHost* _mediator = nullptr;
    Platform::AssetDatabase* _assets = nullptr;

    UpgradeShop _shop;
    bool _isListening = false;
    Platform::EventHandle _luckClick = 0;
    Platform::EventHandle _tokenClick = 0;
    Platform::EventHandle _incomeClick = 0;
    Platform::EventHandle _settingsClick = 0;
    Platform::EventHandle _showClick = 0;
};

}  // namespace Velmora::Game
