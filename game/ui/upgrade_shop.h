#pragma once
// The purchase rules both upgrade screens run (the home view and the upgrade popup):
// which of the three buttons sells for coins or offers a video, what a press buys, and
// what a video reward grants. The screen owns the shop and forwards its button presses
// and rewarded-video events to it.
#include "game/shared/upgrade_item.h"
#include "game/ui/upgrade_button_ui_entity.h"
#include "platform/di/container.h"
#include "platform/scene/ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Velmora::Game {

class IGameRemoteConfigManager;
class IGameScreensHost;
class IHyperCasualAnalyticsManager;
class IHyperCasualPreferencesManager;
class ILogManager;
class IAudioManager;
class IVibrationManager;

class UpgradeShop {
public:
    using ButtonType = UpgradeButtonUIEntity::ButtonType;

    static constexpr const char* RewardedVideoLogPrefix = "ShouldShowRewardedVideo: OnIncomeUpgradeButtonClicked: ";
    static constexpr float RewardAnimationDelay = 1.0f;

    void Inject(const Platform::Container& container);
    void SetButtons(Platform::Ref<UpgradeButtonUIEntity> luck, Platform::Ref<UpgradeButtonUIEntity> token,
                    Platform::Ref<UpgradeButtonUIEntity> income);

    // Prices and levels from the profile; the buttons in the order luck, token, income.
    void UpdateUpgradeButtonsState(bool forceForCoin);
    void OnUpgradeButtonClicked(UpgradeItem item, ButtonType type);
    void OnRewardedVideoRewardReceived();

    // The upgrade whose video was last requested from this screen; never cleared.
    UpgradeItem SelectedUpgradeItemForRewardedVideo() const { return _selectedUpgradeItemForRewardedVideo; }

    int64_t PriceOf(UpgradeItem item) const;
    int32_t LevelOf(UpgradeItem item) const;

private:
    bool IsAffordable(UpgradeItem item) const;
    UpgradeButtonUIEntity* ButtonOf(UpgradeItem item) const;
    void Upgrade(UpgradeItem item);
    void BuyWithCoins(UpgradeItem item);
    void AskForRewardedVideo(UpgradeItem item);
    std::string LevelName() const;

    // Services of the scene's container (the host) or the application's; all outlive the screen.
    IGameScreensHost* _mediator = nullptr;
    IHyperCasualPreferencesManager* _preferencesManager = nullptr;
    IGameRemoteConfigManager* _remoteConfigManager = nullptr;
    IVibrationManager* _vibrationManager = nullptr;
    IAudioManager* _audioManager = nullptr;  // application-wide; a purchase rings when there is one
    std::vector<IHyperCasualAnalyticsManager*> _analyticsManagers;
    std::vector<ILogManager*> _logManagers;

    Platform::Ref<UpgradeButtonUIEntity> _luckUIEntity;
    Platform::Ref<UpgradeButtonUIEntity> _tokenUIEntity;
    Platform::Ref<UpgradeButtonUIEntity> _incomeUIEntity;
    UpgradeItem _selectedUpgradeItemForRewardedVideo = UpgradeItem::Unknown;
};

}  // namespace Velmora::Game
