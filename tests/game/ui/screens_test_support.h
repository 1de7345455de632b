#pragma once
// Shared by the upgrade, offer and settings screen tests: remote prices and offer values
// set by hand, both A/B switches, analytics that write every upgrade and offer report as
// a line, a haptics recorder, a level controller stand-in that counts what the screens
// ask of it, and a game scene holding all of them with the game's own templates.
#include "core/base_scene.h"
#include "game/ads/ad_manager.h"
#include "game/config/iab_manager.h"
#include "game/config/igame_remote_config_manager.h"
#include "game/profile/preferences_manager.h"
#include "game/telemetry/ihyper_casual_analytics_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/igame_screens_host.h"
#include "game/ui/ivibration_manager.h"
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
inline const char* const RewardedUnit = "rrrrrrrrrrrrrrrr";

class PricedRemoteConfig final : public IGameRemoteConfigManager {
public:
    // Price of the next purchase by current level; a level not listed costs `defaultPrice`.
    std::map<int32_t, int64_t> luckPrices, tokenPrices, incomePrices;
    int64_t defaultPrice = 1000;
    std::vector<int32_t> offerOrder{1, 2, 3, 4, 5};
    float buttonInterval = 3.0f;

    int64_t GetLuckUpgradePrice(int32_t level) const override { return Price(luckPrices, level); }
    int64_t GetTokenUpgradePrice(int32_t level) const override { return Price(tokenPrices, level); }
    int64_t GetIncomeUpgradePrice(int32_t level) const override { return Price(incomePrices, level); }
    int32_t GetInterstitialInterval() const override { return 30; }
    int32_t GetInterstitialStartShowingFromLevel() const override { return 2; }
    float PlayerSpeed() const override { return 12; }
    int32_t LevelReportRewardedMultiplier() const override { return 3; }
    const std::vector<int32_t>& LevelOrderNormalLevels() const override { return _none; }
    const std::vector<int32_t>& LevelOrderRecurringLevels() const override { return _none; }
    int32_t LevelsPerWorld() const override { return 1; }
    const std::vector<int32_t>& RecurringWorlds() const override { return _none; }
    const SlotMachineJSONModel::ProbabilityTable& SlotMachineProbability() const override { return _probabilities; }
    const SlotMachineJSONModel::MultiplierTable& SlotMachineMultiplier() const override { return _multipliers; }
    bool UseLuckUpgradeOnSlotMachine() const override { return true; }
    float ChallengeOfferProgressionPercentage() const override { return 1.0f; }
    const std::vector<int32_t>& ChallengeOfferOrder() const override { return offerOrder; }
    float ChallengeOfferButtonInterval() const override { return buttonInterval; }
    bool ShowChallengeOffers() const override { return true; }

private:
    int64_t Price(const std::map<int32_t, int64_t>& prices, int32_t level) const {
        const auto it = prices.find(level);
        return it == prices.end() ? defaultPrice : it->second;
    }
    std::vector<int32_t> _none;
    SlotMachineJSONModel::ProbabilityTable _probabilities;
    SlotMachineJSONModel::MultiplierTable _multipliers;
};

class SwitchableAB final : public IABManager {
public:
    Game::UpgradeOption upgradeOption = Game::UpgradeOption::Home;
    Game::UpgradeButtonRewardedVideoOption rewardedVideoOption = Game::UpgradeButtonRewardedVideoOption::NextRound;
    Game::UpgradeOption UpgradeOption() const override { return upgradeOption; }
    Game::UpgradeButtonRewardedVideoOption UpgradeButtonRewardedVideoOption() const override {
        return rewardedVideoOption;
    }
};

class UpgradeAnalytics final : public IHyperCasualAnalyticsManager, public UiTests::ReadyProvider {
public:
    Lines events;
    void SendLevelLoadedEvent(const std::string&) override {}
    void SendLevelStartedEvent(const std::string&) override {}
    void SendLevelFinishedEvent(const std::string&) override {}
    void SendLevelFailedEvent(const std::string&) override {}
    void SendLevelEndClaimButtonClickedEvent(const std::string&, int32_t) override {}
    void SendLevelEndClaimWithRewardedVideoButtonClickedEvent(const std::string&, int32_t, int32_t) override {}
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
    void SendLevelEndTotalCoinsEvent(const std::string&, int32_t) override {}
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
    Platform::Transform* compositionHolder = nullptr;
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
    Platform::Transform* ChallengeCompositionHolder() override { return compositionHolder; }
    GameView& GetGameView() override { return *gameView; }
    const Platform::LifetimeAnchor& TweenTarget() const override { return anchor; }

private:
    IAdManager& _ads;
    AdTests::RecordingAdSdk& _sdk;
};

// A game scene in code with the services the screens inject, the game's templates, the
// shipped offers in the path table and simulated time.
class ScreensWorld {
public:
    ScreensWorld()
        : assets(GameAssetRoot()), store(folder.Path() / "prefs.json"), profile(store),
          ads(sdk, AdTests::TestSettings()), host(ads, sdk) {
        Platform::RegisterEngineComponents(registry);
        RegisterUiComponents(registry);
        templates = std::make_unique<Platform::TemplateInstantiator>(assets, registry);
        prefabs = std::make_unique<Platform::PrefabInstantiator>(container, *templates);
        localization = std::make_unique<Localization>(assets, [this](std::string_view l) { log.Log(l); });

        Platform::GameObject& root = Platform::GameObject::Create(app.Scenes().ActiveScene(), "GameScene");
        scene = &root.AddComponent<UiTests::UiTestScene>();
        Platform::GameObject& sceneCanvasGo = Platform::GameObject::Create(root.GetTransform(), "SceneCanvas");
        sceneCanvas = &sceneCanvasGo.AddComponent<Platform::Canvas>();
        Platform::GameObject& popupCanvasGo = Platform::GameObject::Create(root.GetTransform(), "PopupCanvas");
        popupCanvas = &popupCanvasGo.AddComponent<Platform::Canvas>();
        popupCanvasGo.AddComponent<Platform::Image>().SetEnabled(false);
        paths.Add("UpgradePopupView", "Popups/UpgradePopupView");
        paths.Add("ChallengeOfferPopupView", "Popups/ChallengeOfferPopupView");
        paths.Add("SettingsPopupView", "Popups/SettingsPopupView");
        for (int id = 1; id <= 5; ++id) host.offerPaths[id] = "Offers/Records/Offer_" + std::to_string(id);

        using namespace Platform;
        container.Bind<Canvas>().FromInstance(sceneCanvas).WithId("SceneCanvas");
        container.Bind<Canvas>().FromInstance(popupCanvas).WithId("PopupCanvas");
        container.Bind<Core::BaseScene::PopupPaths>().FromInstance(&paths).WithId("PopupViewPrefabPaths");
        container.Bind<PrefabInstantiator>().FromInstance(prefabs.get());
        container.Bind<AssetDatabase>().FromInstance(&assets);
        container.Bind<TweenSystem>().FromInstance(&tweens);
        container.Bind<Random>().FromInstance(&app.GetRandom());
        container.Bind<Core::IScene>().FromInstance(scene);
        container.Bind<IHyperCasualPreferencesManager>().FromInstance(&profile);
        container.Bind<IPreferencesManager>().FromInstance(&profile);
        container.Bind<IGameRemoteConfigManager>().FromInstance(&remote);
        container.Bind<IABManager>().FromInstance(&ab);
        container.Bind<IAdManager>().FromInstance(&ads);
        container.Bind<IGameScreensHost>().FromInstance(&host);
        container.Bind<IVibrationManager>().FromInstance(&vibration);
        container.Bind<ILogManager>().FromInstance(&log);
        container.Bind<IHyperCasualAnalyticsManager>().FromInstance(&analytics);
        container.Bind<Localization>().FromInstance(localization.get());
        container.Inject(*scene);

        ads.InitTesmarAdSDK({});
        sdk.Initialized.Invoke("started");
    }

    GameView& AddGameView() {
        Platform::GameObject& go = prefabs->Instantiate("UI/GameView", sceneCanvas->GetTransform());
        host.gameView = go.GetComponent<GameView>();
        return *host.gameView;
    }

    template <typename T>
    T& AddView(const std::string& path) {
        return *prefabs->Instantiate(path, sceneCanvas->GetTransform()).GetComponent<T>();
    }

    void Start() { container.Start(); }
    void Run(double seconds) { app.Advance(seconds, Frame); }
    Core::PopupController& Popups() const { return scene->GetPopupController(); }

    void VideoLoads() {
        sdk.rewardedAvailable = true;
        sdk.RewardedVideoLoaded.Invoke(RewardedUnit);
    }
    void VideoGoesAway() { sdk.rewardedAvailable = false; }
    void Reward() { sdk.RewardedVideoRewardReceived.Invoke(RewardedUnit, {"upgrade", 1}, {}); }
    void VideoCloses() { sdk.RewardedVideoClosed.Invoke(RewardedUnit); }

    Platform::Application app;
    Platform::TweenSystem tweens{app};
    UiTests::TempFolder folder;
    Platform::AssetDatabase assets;
    Platform::ComponentRegistry registry;
    std::unique_ptr<Platform::TemplateInstantiator> templates;
    Platform::Container container;
    std::unique_ptr<Platform::PrefabInstantiator> prefabs;
    Platform::KeyValueStore store;
    PreferencesManager profile;
    PricedRemoteConfig remote;
    SwitchableAB ab;
    AdTests::RecordingAdSdk sdk;
    AdManager ads;
    FakeScreensHost host;
    RecordingVibration vibration;
    UiTests::RecordingLog log;
    UpgradeAnalytics analytics;
    std::unique_ptr<Localization> localization;
    Core::BaseScene::PopupPaths paths;
    UiTests::UiTestScene* scene = nullptr;
    Platform::Canvas* sceneCanvas = nullptr;
    Platform::Canvas* popupCanvas = nullptr;
};

}  // namespace Velmora::Game::ScreenTests
