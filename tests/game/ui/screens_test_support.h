#pragma once
// Shared by the upgrade, offer and settings screen tests: analytics that write every
// upgrade and offer report as a line, a haptics recorder, a level controller stand-in that
// counts what the screens ask of it, and the game scene world with prices on sale, the
// shipped offers and the game's own templates.
#include "core/base_scene.h"
#include "game/ads/ad_manager.h"
#include "game/challenges/challenge_offer_composition_holder_entity.h"
#include "game/config/iab_manager.h"
#include "game/config/igame_remote_config_manager.h"
#include "game/flow/game_components.h"
#include "game/profile/preferences_manager.h"
#include "game/shared/ivibration_manager.h"
#include "game/telemetry/ihyper_casual_analytics_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/igame_screens_host.h"
#include "game/ui/localization.h"
#include "game/ui/ui_components.h"
#include "platform/assets/engine_components.h"
#include "tests/game/ui/ui_test_support.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Velmora::Game::ScreenTests {

using Lines = std::vector<std::string>;
using UiTests::GameAssetRoot;

constexpr double Frame = 1.0 / 256.0;  // exact in binary, so times add up without drift
using UiTests::RewardedUnit;

class UpgradeAnalytics final : public IHyperCasualAnalyticsManager, public UiTests::ReadyProvider {
public:
    Lines events;
    void SendLuckUpgradeWithCoinsButtonClickedEvent(const std::string& l, int32_t level, int32_t price) override {
        Note("LuckCoins", l, level, price);
    }
    void SendTokenUpgradeWithCoinsButtonClickedEvent(const std::string& l, int32_t level, int32_t price) override {
        Note("TokenCoins", l, level, price);
    }
    void SendIncomeUpgradeWithCoinsButtonClickedEvent(const std::string& l, int32_t level, int32_t price) override {
        Note("IncomeCoins", l, level, price);
    }
    void SendLuckUpgradeWithRewardedVideoButtonClickedEvent(const std::string& l, int32_t level) override {
        Note("LuckVideo", l, level);
    }
    void SendTokenUpgradeWithRewardedVideoClickedEvent(const std::string& l, int32_t level) override {
        Note("TokenVideo", l, level);
    }
    void SendIncomeUpgradeWithRewardedVideoClickedEvent(const std::string& l, int32_t level) override {
        Note("IncomeVideo", l, level);
    }
    void SendChallengeOfferLoseItButtonClickedEvent(const std::string& l, int32_t id) override { Note("LoseIt", l, id); }
    void SendChallengeOfferClaimWithRewardedButtonClickedEvent(const std::string& l, int32_t id) override {
        Note("OfferClaim", l, id);
    }

private:
    void Note(const std::string& what, const std::string& level, int32_t a) {
        events.push_back(what + " " + level + " " + std::to_string(a));
    }
    void Note(const std::string& what, const std::string& level, int32_t a, int32_t b) {
        events.push_back(what + " " + level + " " + std::to_string(a) + " " + std::to_string(b));
    }
};

class RecordingVibration final : public IVibrationManager {
public:
    Lines haptics;
    bool IsHapticSupported() const override { return true; }
    void Notification(NotificationType type) override {
        haptics.push_back(type == NotificationType::Success ? "Success" : "OtherNotification");
    }
    void Impact(ImpactType type) override {
        haptics.push_back(type == ImpactType::Light ? "Light" : type == ImpactType::Medium ? "Medium" : "Heavy");
    }
    void Selection() override { haptics.push_back("Selection"); }
};

// The level controller as the screens see it: shows a video when the ad manager has one.
class FakeScreensHost final : public IGameScreensHost {
public:
    FakeScreensHost(IAdManager& ads, AdTests::RecordingAdSdk& sdk) : _ads(ads), _sdk(sdk) {}

    int32_t levelIndex = 7;
    std::map<int32_t, std::string> offerPaths;
    ChallengeOfferCompositionHolderEntity* compositionHolder = nullptr;
    GameView* gameView = nullptr;
    int videosShown = 0;
    int tokenTopUps = 0;
    int incomeRefreshes = 0;
    int continues = 0;
    Platform::LifetimeAnchor anchor;

    int32_t LevelIndex() const override { return levelIndex; }
    RewardedVideoResult ShouldShowRewardedVideo() override {
        if (!_ads.IsRewardedVideoReady()) return RewardedVideoResult::ErrorNotReady;
        ++videosShown;
        _sdk.rewardedAvailable = false;  // on screen now, no longer waiting to be shown
        _ads.ShowRewardedVideo();
        return RewardedVideoResult::Ok;
    }
    void UpdatePlayerWithTokens() override { ++tokenTopUps; }
    void UpdateValueTextAfterIncomeUpgrade() override { ++incomeRefreshes; }
    void AfterContinueButtonClicked() override { ++continues; }
    std::string ChallengeOfferPath(int32_t id) const override {
        const auto it = offerPaths.find(id);
        return it == offerPaths.end() ? std::string() : it->second;
    }
    ChallengeOfferCompositionHolderEntity* ChallengeCompositionHolder() override { return compositionHolder; }
    GameView& GetGameView() override { return *gameView; }
    const Platform::LifetimeAnchor& TweenTarget() const override { return anchor; }

private:
    IAdManager& _ads;
    AdTests::RecordingAdSdk& _sdk;
};

// A game scene in code with the services the screens inject, the game's templates, the
// shipped offers in the path table and simulated time.
class ScreensWorld : public UiTests::SceneWorld<FakeScreensHost, UpgradeAnalytics> {
public:
    ScreensWorld() {
        // Everything a challenge composition in an offer's preview is made of.
        RegisterGameComponents(registry);
        // Prices on sale, interstitials from level 2, the five shipped offers in order.
        remote.defaultPrice = 1000;
        remote.interstitialInterval = 30;
        remote.interstitialFromLevel = 2;
        remote.progressionPercentage = 1.0f;
        remote.showChallengeOffers = true;
        remote.offerOrder = {1, 2, 3, 4, 5};
        remote.buttonInterval = 3.0f;
        ab.upgradeOption = Game::UpgradeOption::Home;
        ab.rewardedVideoOption = Game::UpgradeButtonRewardedVideoOption::NextRound;
        paths.Add("UpgradePopupView", "Popups/UpgradePopupView");
        paths.Add("ChallengeOfferPopupView", "Popups/ChallengeOfferPopupView");
        paths.Add("SettingsPopupView", "Popups/SettingsPopupView");
        for (int id = 1; id <= 5; ++id) host.offerPaths[id] = "Offers/Records/Offer_" + std::to_string(id);

        container.Bind<Platform::AssetDatabase>().FromInstance(&assets);
        container.Bind<IPreferencesManager>().FromInstance(&profile);
        container.Bind<IGameScreensHost>().FromInstance(&host);
        container.Bind<IVibrationManager>().FromInstance(&vibration);
    }

    template <typename T>
    T& AddView(const std::string& path) {
        return *prefabs->Instantiate(path, sceneCanvas->GetTransform()).GetComponent<T>();
    }

    void Run(double seconds) { app.Advance(seconds, Frame); }
    void Reward() { sdk.RewardedVideoRewardReceived.Invoke(RewardedUnit, {"upgrade", 1}, {}); }

    RecordingVibration vibration;
};

}  // namespace Velmora::Game::ScreenTests
