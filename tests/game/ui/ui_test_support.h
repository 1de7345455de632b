/*
 * Builds a complete game scene in code, so a test can run the real screens against services it
 * controls. SceneWorld's constructor creates the canvases and binds its services into the
 * container by pointer, and a derived world then adds its popup paths and its host's interface. A
 * test sets values, adds views, calls Start and steps the application, with ad events raised by
 * hand through the recording SDK. Since the services are plain members, a test can change them at
 * any time and read back what the recorders collected. Member order and the destructor together
 * fix a teardown in which scene objects go before the services they use.
 */
#pragma once
// Shared by the screen tests: the game's own asset root, hand-set remote values and A/B
// switches, recording analytics and log providers, the level report's controller
// stand-in, and the game scene world (two canvases, a container holding all of them) the
// screen suites build on.
#include "tests/temp_folder.h"
#include "core/base_scene.h"
#include "game/ads/ad_manager.h"
#include "game/config/iab_manager.h"
#include "game/config/igame_remote_config_manager.h"
#include "game/profile/preferences_manager.h"
#include "game/telemetry/ihyper_casual_analytics_manager.h"
#include "game/telemetry/ilog_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/ilevel_report_host.h"
#include "game/ui/localization.h"
#include "game/ui/ui_components.h"
#include "game/ads/ad_test_support.h"
#include "platform/app/application.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/template_instantiator.h"
#include "platform/di/container.h"
#include "platform/di/prefab_instantiator.h"
#include "platform/particles/particle_driver.h"
#include "platform/scene/game_object.h"
#include "platform/scene/lifetime_anchor.h"
#include "platform/storage/key_value_store.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Velmora::Game::UiTests {

using Lines = std::vector<std::string>;

// Goes two levels up from the fixtures folder and into assets, so repo/tests/fixtures gives
// repo/assets. A trailing slash on the macro would count as a level and give repo/tests/assets
// instead.
inline std::filesystem::path GameAssetRoot() {
    return std::filesystem::path(VELMORA_TEST_FIXTURES).parent_path().parent_path() / "assets";
}

using ::Velmora::Testing::TempFolder;

// Remote values set by hand. Upgrade prices by current level; a level not listed costs
// `defaultPrice` (-1: not for sale).
class HandSetRemoteConfig final : public IGameRemoteConfigManager {
public:
    // Only the levels a test cares about need an entry. With luckPrices[3] = 500 and the default
    // left alone, level 3 costs 500 and level 4 is not for sale.
    std::map<int32_t, int64_t> luckPrices, tokenPrices, incomePrices;
    int64_t defaultPrice = -1;
    int32_t interstitialInterval = 0;
    int32_t interstitialFromLevel = 0;
    int32_t rewardedMultiplier = 3;
    float progressionPercentage = 0.3f;
    bool showChallengeOffers = false;
    std::vector<int32_t> offerOrder;
    float buttonInterval = 0;

    int64_t GetLuckUpgradePrice(int32_t level) const override { return Price(luckPrices, level); }
    int64_t GetTokenUpgradePrice(int32_t level) const override { return Price(tokenPrices, level); }
    int64_t GetIncomeUpgradePrice(int32_t level) const override { return Price(incomePrices, level); }
    int32_t GetInterstitialInterval() const override { return interstitialInterval; }
    int32_t GetInterstitialStartShowingFromLevel() const override { return interstitialFromLevel; }
    float PlayerSpeed() const override { return 12; }
    int32_t LevelReportRewardedMultiplier() const override { return rewardedMultiplier; }
    const std::vector<int32_t>& LevelOrderNormalLevels() const override { return _none; }
    const std::vector<int32_t>& LevelOrderRecurringLevels() const override { return _none; }
    int32_t LevelsPerWorld() const override { return 1; }
    const std::vector<int32_t>& RecurringWorlds() const override { return _none; }
    const SlotMachineJSONModel::ProbabilityTable& SlotMachineProbability() const override { return _probabilities; }
    const SlotMachineJSONModel::MultiplierTable& SlotMachineMultiplier() const override { return _multipliers; }
    bool UseLuckUpgradeOnSlotMachine() const override { return true; }
    float ChallengeOfferProgressionPercentage() const override { return progressionPercentage; }
    // Returns a reference to the public field, so an order changed in the middle of a test is seen
    // by the next caller.
    const std::vector<int32_t>& ChallengeOfferOrder() const override { return offerOrder; }
    float ChallengeOfferButtonInterval() const override { return buttonInterval; }
    bool ShowChallengeOffers() const override { return showChallengeOffers; }

private:
    // Looks up with find and not with operator[], which would insert a price of 0 for an unlisted
    // level and could not be used in a const method.
    int64_t Price(const std::map<int32_t, int64_t>& prices, int32_t level) const {
        const auto it = prices.find(level);
        return it == prices.end() ? defaultPrice : it->second;
    }
    // The getters for level and world orders return references, so the empty list has to be a
    // member that lives as long as the config. A temporary would dangle.
    std::vector<int32_t> _none;
    SlotMachineJSONModel::ProbabilityTable _probabilities;
    SlotMachineJSONModel::MultiplierTable _multipliers;
};

class HandSetAB final : public IABManager {
public:
    // The Game:: prefix is needed because the methods of the same names hide the enum types inside
    // this class.
    Game::UpgradeOption upgradeOption = Game::UpgradeOption::LevelEnd;
    Game::UpgradeButtonRewardedVideoOption rewardedVideoOption{};
    Game::UpgradeOption UpgradeOption() const override { return upgradeOption; }
    Game::UpgradeButtonRewardedVideoOption UpgradeButtonRewardedVideoOption() const override {
        return rewardedVideoOption;
    }
};

// Reports itself ready with no service behind it, so code that waits for readiness goes ahead at
// once. The virtual base lets a recorder whose own interface also derives virtually from
// IServiceableManager share one base, with these overrides answering for both.
class ReadyProvider : public virtual Core::IServiceableManager {
public:
    Core::BaseService* Service() const override { return nullptr; }
    bool IsServiceReady() const override { return true; }
    void OnServiceLoaded(const Core::BaseServiceLoadedSignal&) override {}
};

// Messages and exceptions go into one list in the order they arrive. An exception is reduced to
// its what() text, and each line is an owned copy, so it outlasts the view it was logged from.
class RecordingLog final : public ILogManager, public ReadyProvider {
public:
    void Log(std::string_view message) override { lines.emplace_back(message); }
    void Log(const std::exception& e) override { lines.emplace_back(e.what()); }
    Lines lines;
};

// Writes each report as one line with fields separated by spaces, so a test can compare whole
// strings. Claiming 50 coins on level "7" gives "Claim 7 50", and with a multiplier of 3
// "ClaimWithRewarded 7 3 50", multiplier before coins.
class RecordingAnalytics final : public IHyperCasualAnalyticsManager, public ReadyProvider {
public:
    Lines events;
    void SendLevelEndClaimButtonClickedEvent(const std::string& level, int32_t coins) override {
        events.push_back("Claim " + level + " " + std::to_string(coins));
    }
    void SendLevelEndClaimWithRewardedVideoButtonClickedEvent(const std::string& level, int32_t multiplier,
                                                              int32_t coins) override {
        events.push_back("ClaimWithRewarded " + level + " " + std::to_string(multiplier) + " " + std::to_string(coins));
    }
};

// The level controller as the report sees it: shows a video when the ad manager has one.
class StandInHost final : public ILevelReportHost {
public:
    // Keeps references to both, so the ad manager and the SDK must outlive the host.
    StandInHost(IAdManager& ads, AdTests::RecordingAdSdk& sdk) : _ads(ads), _sdk(sdk) {}

    int32_t levelIndex = 7;
    int32_t nextOfferId = -1;
    std::string iconPath;
    int continues = 0;
    int videosShown = 0;
    // Null until SceneWorld::AddGameView sets it. GetGameView dereferences it unchecked, so a test
    // whose screen asks for the view has to add one first.
    GameView* gameView = nullptr;

    int32_t LevelIndex() const override { return levelIndex; }
    // Writes id even when it returns false, so a caller should trust the result and not the value.
    // An id of 0 counts as a real offer, and a negative one means none is left.
    bool FindNextLockedChallengeOffer(int32_t& id) override {
        id = nextOfferId;
        return id >= 0;
    }
    std::string ChallengeOfferIconPath(int32_t) override { return iconPath; }
    RewardedVideoResult ShouldShowRewardedVideo() override {
        // A refused request returns before the counter is raised, so videosShown counts only
        // videos that were really started.
        if (!_ads.IsRewardedVideoReady()) return RewardedVideoResult::ErrorNotReady;
        ++videosShown;
        _sdk.rewardedAvailable = false;  // on screen now, no longer waiting to be shown
        _ads.ShowRewardedVideo();
        return RewardedVideoResult::Ok;
    }
    void AfterContinueButtonClicked() override { ++continues; }
    GameView& GetGameView() override { return *gameView; }
    const Platform::LifetimeAnchor& TweenTarget() const override { return anchor; }

    Platform::LifetimeAnchor anchor;

private:
    IAdManager& _ads;
    AdTests::RecordingAdSdk& _sdk;
};

class UiTestScene final : public Core::BaseScene {};

// VideoLoads and VideoCloses both pass this unit id, so the two events speak of the same ad.
constexpr const char* RewardedUnit = "rrrrrrrrrrrrrrrr";

// A game scene in code with its two canvases, the game's templates, simulated time and the
// services every screen injects; `Host` stands in for the level controller and
// `Analytics` records what the screens report. A world adds its popups and its host's
// interface. `assetRoot` defaults to the game's own assets.
template <typename Host, typename Analytics>
class SceneWorld {
public:
    // Members are initialised in the order they are declared, whatever the order here. The folder
    // must come before the store, the store before the profile, the SDK before the ad manager and
    // both before the host.
    explicit SceneWorld(std::filesystem::path assetRoot = GameAssetRoot())
        : assets(std::move(assetRoot)), store(folder.Path() / "prefs.json"), profile(store),
          ads(sdk, AdTests::TestSettings()), host(ads, sdk) {
        RegisterUiComponents(registry);
        templates = std::make_unique<Platform::TemplateInstantiator>(assets, registry);
        prefabs = std::make_unique<Platform::PrefabInstantiator>(container, *templates);
        // Localization reports through this callback, which is how a missing key ends up in
        // log.lines. It captures this, so the world must stay where it was built.
        localization = std::make_unique<Localization>(assets, [this](std::string_view l) { log.Log(l); });

        Platform::GameObject& root = Platform::GameObject::Create(app.Scenes().ActiveScene(), "GameScene");
        scene = &root.AddComponent<UiTestScene>();
        Platform::GameObject& sceneCanvasGo = Platform::GameObject::Create(root.GetTransform(), "SceneCanvas");
        sceneCanvas = &sceneCanvasGo.AddComponent<Platform::Canvas>();
        Platform::GameObject& popupCanvasGo = Platform::GameObject::Create(root.GetTransform(), "PopupCanvas");
        popupCanvas = &popupCanvasGo.AddComponent<Platform::Canvas>();
        popupCanvasGo.AddComponent<Platform::Image>().SetEnabled(false);

        using namespace Platform;
        // Both canvases are bound under the same type, so the id is what tells them apart on
        // injection.
        container.Bind<Canvas>().FromInstance(sceneCanvas).WithId("SceneCanvas");
        container.Bind<Canvas>().FromInstance(popupCanvas).WithId("PopupCanvas");
        // Bound by pointer while still empty, since derived worlds add their popup paths after
        // this constructor has run.
        container.Bind<Core::BaseScene::PopupPaths>().FromInstance(&paths).WithId("PopupViewPrefabPaths");
        container.Bind<PrefabInstantiator>().FromInstance(prefabs.get());
        container.Bind<TweenSystem>().FromInstance(&tweens);
        container.Bind<Random>().FromInstance(&app.GetRandom());
        container.Bind<Core::IScene>().FromInstance(scene);
        container.Bind<IHyperCasualPreferencesManager>().FromInstance(&profile);
        container.Bind<IGameRemoteConfigManager>().FromInstance(&remote);
        container.Bind<IABManager>().FromInstance(&ab);
        container.Bind<IAdManager>().FromInstance(&ads);
        container.Bind<ILogManager>().FromInstance(&log);
        container.Bind<IHyperCasualAnalyticsManager>().FromInstance(&analytics);
        container.Bind<Localization>().FromInstance(localization.get());
        // The scene component was added directly and not through the prefab instantiator, so it is
        // injected by hand, after the bindings above. What a derived world binds comes later and
        // is not there yet for this call.
        container.Inject(*scene);

        // The ad SDK has started, as it has by the time any level ends.
        ads.InitTesmarAdSDK({});
        // Raised after the init call, in the order in which a real SDK is asked to start and then
        // answers.
        sdk.Initialized.Invoke("started");
    }

    // A scene's order: the container's dispose calls, then the scene's objects (whose
    // OnDestroy still reaches the services), then the services, as members, last.
    ~SceneWorld() {
        container.RunDisposeCalls();
        // Done explicitly because app is declared first and would otherwise be destroyed last,
        // after the services that OnDestroy handlers still call.
        app.Shutdown();
    }
    // A copy's container would still hold pointers into the first world, and its localisation
    // callback would write to the first world's log.
    SceneWorld(const SceneWorld&) = delete;
    SceneWorld& operator=(const SceneWorld&) = delete;

    // The coin counter, from its template, under the scene canvas; started with the scene.
    GameView& AddGameView() {
        Platform::GameObject& go = prefabs->Instantiate("UI/GameView", sceneCanvas->GetTransform());
        // Also hands the view to the host, so screens that ask for it reach this one. A second
        // call redirects the host to the newest view. The template must carry a GameView, since
        // the result is dereferenced.
        host.gameView = go.GetComponent<GameView>();
        return *host.gameView;
    }

    // Left to the test and not done by the constructor, so that profile values and views can be
    // prepared first. A counter added before this call shows the coins set by then.
    void Start() { container.Start(); }
    Core::PopupController& Popups() const { return scene->GetPopupController(); }

    void VideoLoads() {
        // Set before the event goes out, so a listener that checks availability in its handler
        // already finds the video.
        sdk.rewardedAvailable = true;
        sdk.RewardedVideoLoaded.Invoke(RewardedUnit);
    }
    // Raises no event: the video simply stops being available, and a screen learns of it only when
    // it asks.
    void VideoGoesAway() { sdk.rewardedAvailable = false; }
    // Reports the closing only. No reward is announced and availability is not touched, as the
    // host already cleared it when the video was shown.
    void VideoCloses() { sdk.RewardedVideoClosed.Invoke(RewardedUnit); }

    // Members are destroyed in reverse order, so declaration order is part of the design: whatever
    // uses another member is declared after it. Put a new service before the members that refer to
    // it.
    Platform::Application app;
    Platform::TweenSystem tweens{app};
    Platform::ParticleDriver particles{app};
    // Gives each world its own prefs.json, so coins or levels saved by one test do not reach the
    // next.
    TempFolder folder;
    Platform::AssetDatabase assets;
    Platform::ComponentRegistry registry;
    std::unique_ptr<Platform::TemplateInstantiator> templates;
    Platform::Container container;
    std::unique_ptr<Platform::PrefabInstantiator> prefabs;
    Platform::KeyValueStore store;
    PreferencesManager profile;
    HandSetRemoteConfig remote;
    HandSetAB ab;
    AdTests::RecordingAdSdk sdk;
    AdManager ads;
    Host host;
    RecordingLog log;
    Analytics analytics;
    // Declared after log, because its callback writes there and must not outlive it.
    std::unique_ptr<Localization> localization;
    Core::BaseScene::PopupPaths paths;
    // These three point to components held by the scene's objects, not by this class, and must not
    // be used once the application has shut down.
    UiTestScene* scene = nullptr;
    Platform::Canvas* sceneCanvas = nullptr;
    Platform::Canvas* popupCanvas = nullptr;
};

// The level report's world: its popup in the path table, the host as the report sees it.
class UiWorld : public SceneWorld<StandInHost, RecordingAnalytics> {
public:
    // The base constructor has finished by now, so the container and the path table exist and only
    // the report's own entries are added.
    explicit UiWorld(std::filesystem::path assetRoot = GameAssetRoot()) : SceneWorld(std::move(assetRoot)) {
        paths.Add("LevelReportPopupView", "Popups/LevelReportPopupView");
        // Bound here because SceneWorld knows its host only as a template parameter and cannot
        // tell which interface the screens ask for.
        container.Bind<ILevelReportHost>().FromInstance(&host);
    }
};

}  // namespace Velmora::Game::UiTests
