/*
 * Holds the rules for selling three upgrades, for coins or for a watched video, on behalf of the
 * screen that shows the buttons. A press arrives with its item and button type; a coin purchase is
 * completed on the spot, while a video request only remembers the item and ends later in
 * OnRewardedVideoRewardReceived. Levels and coins live in the preferences manager and prices come
 * from the remote config, so they are read anew when needed. Each completed upgrade ends in
 * UpdateUpgradeButtonsState, because a change to coins or levels can alter the mode of all three
 * buttons. Inject has to come first, and a button that was not set is skipped.
 */
#include "game/ui/upgrade_shop.h"

#include "game/audio/iaudio_manager.h"
#include "game/config/igame_remote_config_manager.h"
#include "game/profile/ihyper_casual_preferences_manager.h"
#include "game/shared/ivibration_manager.h"
#include "game/telemetry/ihyper_casual_analytics_manager_extension.h"
#include "game/telemetry/ilog_manager_extension.h"
#include "game/ui/game_view.h"
#include "game/ui/igame_screens_host.h"
#include "utils/saturating_math.h"
#include "utils/time_helper.h"

namespace Velmora::Game {

void UpgradeShop::Inject(const Platform::Container& container) {
    _mediator = &container.Resolve<IGameScreensHost>();
    _preferencesManager = &container.Resolve<IHyperCasualPreferencesManager>();
    _remoteConfigManager = &container.Resolve<IGameRemoteConfigManager>();
    _vibrationManager = &container.Resolve<IVibrationManager>();
    // Sound is optional and may be null, so it is tested before use. The services above are used
    // without a test.
    _audioManager = container.TryResolve<IAudioManager>();
    _analyticsManagers = container.ResolveAll<IHyperCasualAnalyticsManager>();
    _logManagers = container.ResolveAll<ILogManager>();
}

void UpgradeShop::SetButtons(Platform::Ref<UpgradeButtonUIEntity> luck, Platform::Ref<UpgradeButtonUIEntity> token,
                             Platform::Ref<UpgradeButtonUIEntity> income) {
    _luckUIEntity = std::move(luck);
    _tokenUIEntity = std::move(token);
    _incomeUIEntity = std::move(income);
}

int32_t UpgradeShop::LevelOf(UpgradeItem item) const {
    switch (item) {
        case UpgradeItem::Luck: return _preferencesManager->Luck();
        case UpgradeItem::Token: return _preferencesManager->Token();
        case UpgradeItem::Income: return _preferencesManager->Income();
        default: return 0;
    }
}

// The price depends on the item's current level, so it changes as soon as the upgrade is applied.
// An item outside the three gets -1, which IsAffordable treats as not for sale.
int64_t UpgradeShop::PriceOf(UpgradeItem item) const {
    switch (item) {
        case UpgradeItem::Luck: return _remoteConfigManager->GetLuckUpgradePrice(_preferencesManager->Luck());
        case UpgradeItem::Token: return _remoteConfigManager->GetTokenUpgradePrice(_preferencesManager->Token());
        case UpgradeItem::Income: return _remoteConfigManager->GetIncomeUpgradePrice(_preferencesManager->Income());
        default: return -1;
    }
}

bool UpgradeShop::IsAffordable(UpgradeItem item) const {
    // No price in the remote table (-1): not for sale.
    const int64_t price = PriceOf(item);
    return price >= 0 && _preferencesManager->Coins() >= price;
}

UpgradeButtonUIEntity* UpgradeShop::ButtonOf(UpgradeItem item) const {
    switch (item) {
        case UpgradeItem::Luck: return _luckUIEntity.Get();
        case UpgradeItem::Token: return _tokenUIEntity.Get();
        case UpgradeItem::Income: return _incomeUIEntity.Get();
        default: return nullptr;
    }
}

// Affordability is worked out for all three items first, since each button also has to know about
// the other two.
void UpgradeShop::UpdateUpgradeButtonsState(bool forceForCoin) {
    const UpgradeItem items[] = {UpgradeItem::Luck, UpgradeItem::Token, UpgradeItem::Income};
    bool affordable[3];
    for (int i = 0; i < 3; ++i) affordable[i] = IsAffordable(items[i]);
    const int64_t coins = _preferencesManager->Coins();
    for (int i = 0; i < 3; ++i) {
        UpgradeButtonUIEntity* button = ButtonOf(items[i]);
        if (!button) continue;
        // The two other indices, wrapped around: for Token, i = 1, they are 2 and 0, which are
        // Income and Luck.
        const bool othersUpgradeable = affordable[(i + 1) % 3] || affordable[(i + 2) % 3];
        button->UpdateButtonState(coins, PriceOf(items[i]), LevelOf(items[i]), forceForCoin, othersUpgradeable);
    }
}

// Raises the stored level by one and does nothing else; charging, effects and the refresh are left
// to the callers.
void UpgradeShop::Upgrade(UpgradeItem item) {
    switch (item) {
        case UpgradeItem::Luck: _preferencesManager->UpgradeLuck(1); break;
        case UpgradeItem::Token: _preferencesManager->UpgradeToken(1); break;
        case UpgradeItem::Income: _preferencesManager->UpgradeIncome(1); break;
        default: break;
    }
}

void UpgradeShop::OnUpgradeButtonClicked(UpgradeItem item, ButtonType type) {
    if (type == ButtonType::RewardedVideo) {
        AskForRewardedVideo(item);
    } else {
        // Checked again at the press, because the button shows the state of the last refresh and
        // coins or price may have changed since.
        if (!IsAffordable(item)) return;  // not even a haptic
        BuyWithCoins(item);
    }
    _vibrationManager->Impact(IVibrationManager::ImpactType::Medium);
}

void UpgradeShop::AskForRewardedVideo(UpgradeItem item) {
    // Stored before the video is requested, as the reward callback carries no item and reads this
    // field to know what to upgrade.
    _selectedUpgradeItemForRewardedVideo = item;
    const std::string level = LevelName();
    // The event carries the stored level less one: at level 4 it reports 3.
    const int32_t shown = LevelOf(item) - 1;
    switch (item) {
        case UpgradeItem::Luck:
            IHyperCasualAnalyticsManagerExtension::SendLuckUpgradeWithRewardedVideoButtonClickedEvent(_analyticsManagers,
                                                                                                      level, shown);
            break;
        case UpgradeItem::Token:
            IHyperCasualAnalyticsManagerExtension::SendTokenUpgradeWithRewardedVideoButtonClickedEvent(
                _analyticsManagers, level, shown);
            break;
        case UpgradeItem::Income:
            IHyperCasualAnalyticsManagerExtension::SendIncomeUpgradeWithRewardedVideoButtonClickedEvent(
                _analyticsManagers, level, shown);
            break;
        default: break;
    }
    // The result is only logged. Nothing is upgraded here; that waits for the reward callback.
    const RewardedVideoResult result = _mediator->ShouldShowRewardedVideo();
    ILogManagerExtension::Log(_logManagers, std::string(RewardedVideoLogPrefix) + std::string(ToString(result)));
}

void UpgradeShop::BuyWithCoins(UpgradeItem item) {
    // Read before Upgrade, which raises the level and with it the price looked up. The charge and
    // the event below both use this value.
    const int64_t price = PriceOf(item);
    // Recorded before the refresh at the end, since only the item last bought can turn into a
    // video offer.
    _preferencesManager->UpdateLastUpgradeItem(item);
    UpgradeButtonUIEntity::IsUpgradedThisRound = true;
    // Spending is a negative increase: a price of 250 adds -250.
    _preferencesManager->IncreaseCoins(-price);
    Upgrade(item);
    if (_audioManager) _audioManager->Play(SoundEffect::Purchase);

    const std::string level = LevelName();
    // Read after Upgrade, so this is the level before the purchase: going from 3 to 4 reports 3.
    const int32_t shown = LevelOf(item) - 1;
    // Only the copy for the event is narrowed to 32 bits; the charge above uses the full 64-bit
    // price.
    const auto price32 = Utils::SaturatingMath::Narrow<int32_t>(price);
    switch (item) {
        case UpgradeItem::Luck:
            IHyperCasualAnalyticsManagerExtension::SendLuckUpgradeWithCoinsButtonClickedEvent(_analyticsManagers, level,
                                                                                              shown, price32);
            break;
        case UpgradeItem::Token:
            IHyperCasualAnalyticsManagerExtension::SendTokenUpgradeWithCoinsButtonClickedEvent(_analyticsManagers, level,
                                                                                               shown, price32);
            break;
        case UpgradeItem::Income:
            IHyperCasualAnalyticsManagerExtension::SendIncomeUpgradeWithCoinsButtonClickedEvent(_analyticsManagers,
                                                                                                level, shown, price32);
            break;
        default: break;
    }
    if (UpgradeButtonUIEntity* button = ButtonOf(item)) button->PlayUpgradeAnimation(0);
    // Token and Income also change something the host displays, so it is told after the new level
    // is stored. Luck needs no such call.
    if (item == UpgradeItem::Token) _mediator->UpdatePlayerWithTokens();
    if (item == UpgradeItem::Income) _mediator->UpdateValueTextAfterIncomeUpgrade();
    _mediator->GetGameView().UpdateCoins();
    // Passing false lets a button become a video offer right after the purchase, if its other
    // conditions hold.
    UpdateUpgradeButtonsState(false);
}

void UpgradeShop::OnRewardedVideoRewardReceived() {
    _preferencesManager->UpdateLastAdTime(Utils::TimeHelper::TotalSeconds(Utils::TimeHelper::Now()));
    // With Unknown as the last item, the Luck, Token and Income buttons get no video offer until
    // the next coin purchase records one of them.
    _preferencesManager->UpdateLastUpgradeItem(UpgradeItem::Unknown);
    UpgradeButtonUIEntity::IsUpgradedThisRound = true;
    const UpgradeItem item = _selectedUpgradeItemForRewardedVideo;
    // If no valid item was selected, the ad time and the round flag are still updated and the
    // buttons refreshed, but no level changes.
    if (item == UpgradeItem::Luck || item == UpgradeItem::Token || item == UpgradeItem::Income) {
        Upgrade(item);
        if (UpgradeButtonUIEntity* button = ButtonOf(item)) button->PlayUpgradeAnimation(RewardAnimationDelay);
        _vibrationManager->Notification(IVibrationManager::NotificationType::Success);
        if (item == UpgradeItem::Income) _mediator->UpdateValueTextAfterIncomeUpgrade();
        if (item == UpgradeItem::Token) _mediator->UpdatePlayerWithTokens();
    }
    // Passing true keeps the buttons in coin mode, so one video does not lead straight to the next
    // offer.
    UpdateUpgradeButtonsState(true);
}

// The level's index as plain digits, used as the level name in the analytics events.
std::string UpgradeShop::LevelName() const { return std::to_string(_mediator->LevelIndex()); }

}  // namespace Velmora::Game
