#pragma once
// Holds the remotely tunable values. Starts with the built-in defaults and replaces them,
// once, when the publisher's SDK reports ready: every key is then read from the remote
// store with its default as the fallback. A structured value that cannot be read (not
// JSON, null, a member of the wrong kind) keeps the built-in default and is reported; a
// speed or payout out of range is brought into range and reported.
#include "game/shared/default_game_values.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/iserviceable_manager.h"
#include "game/config/challenge_offer_popup_json_model.h"
#include "game/config/iab_manager.h"
#include "game/config/igame_remote_config_manager.h"
#include "game/config/interstitial_json_model.h"
#include "game/config/iremote_config_manager.h"
#include "game/config/level_order_json_model.h"
#include "game/config/slot_machine_json_model.h"
#include "game/config/upgrade_prices_json_model.h"
#include "game/config/world_order_json_model.h"

namespace Velmora::Platform {
class Container;
class IRemoteConfigStore;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class RemoteConfigManager final : public Core::ServiceableManager,
                                  public IRemoteConfigManager,
                                  public IGameRemoteConfigManager,
                                  public IABManager {
public:
    // The keys read, in reading order. Level and world order carry a version suffix, so
    // a value under the models' plain ConfigKey is not read.
    static constexpr const char* UpgradePricesKey = "UpgradePrices";
    static constexpr const char* InterstitialKey = "Interstitial";
    static constexpr const char* LevelOrderKey = "LevelOrder_v1.7.0";
    static constexpr const char* WorldOrderKey = "WorldOrder_v1.5.0";
    static constexpr const char* SlotMachineKey = "SlotMachine";
    static constexpr const char* ChallengeOfferPopupKey = "ChallengeOfferPopup";
    static constexpr const char* PlayerSpeedKey = "PlayerSpeed";
    static constexpr const char* LevelReportRewardedMultiplierKey = "LevelReportRewardedMultiplier";
    static constexpr const char* UpgradeOptionKey = "UpgradeOption";
    static constexpr const char* UpgradeButtonRewardedVideoOptionKey = "UpgradeButtonRewardedVideoOption";
    static constexpr const char* UseLuckUpgradeOnSlotMachineKey = "UseLuckUpgradeOnSlotMachine";
    static constexpr const char* ShowChallengeOffersKey = "ShowChallengeOffers";

    // The built-in scalar defaults (the same numbers as the game's default values table).
    static constexpr float DefaultPlayerSpeed = DefaultGameValues::PlayerSpeed;
    static constexpr int32_t DefaultLevelReportRewardedMultiplier = DefaultGameValues::LevelReportRewardedMultiplier;
    static constexpr bool DefaultUseLuckUpgradeOnSlotMachine = DefaultGameValues::UseLuckUpgradeOnSlotMachine;
    static constexpr bool DefaultShowChallengeOffers = DefaultGameValues::ShowChallengeOffers;
    // The runner speeds a level can be played at; a remote speed outside is clamped.
    static constexpr float MinPlayerSpeed = 1.0f;
    static constexpr float MaxPlayerSpeed = 100.0f;

    using LogSink = std::function<void(const std::string&)>;

    // Resolves Platform::IRemoteConfigStore.
    explicit RemoteConfigManager(Platform::Container& container);
    explicit RemoteConfigManager(Platform::IRemoteConfigStore& store, LogSink log = {});

    void SetLogSink(LogSink log);

    // IServiceableManager: keeps the service, then reads every remote value (first time only:
    // the values never change once read).
    void OnServiceLoaded(const Core::BaseServiceLoadedSignal& signal) override;

    // IRemoteConfigManager
    int GetInt(const std::string& key, int defaultValue) const override;
    int64_t GetLong(const std::string& key, int64_t defaultValue) const override;
    bool GetBool(const std::string& key, bool defaultValue) const override;
    float GetFloat(const std::string& key, float defaultValue) const override;

    // IGameRemoteConfigManager
    int64_t GetLuckUpgradePrice(int32_t currentUpgradeLevel) const override;
    int64_t GetTokenUpgradePrice(int32_t currentUpgradeLevel) const override;
    int64_t GetIncomeUpgradePrice(int32_t currentUpgradeLevel) const override;
    int32_t GetInterstitialInterval() const override { return _interstitialJsonModel->Interval(); }
    int32_t GetInterstitialStartShowingFromLevel() const override {
        return _interstitialJsonModel->StartShowingFromLevel();
    }
    float PlayerSpeed() const override { return _playerSpeed; }
    int32_t LevelReportRewardedMultiplier() const override { return _levelReportRewardedMultiplier; }
    const std::vector<int32_t>& LevelOrderNormalLevels() const override { return _levelOrderJsonModel->Normal(); }
    const std::vector<int32_t>& LevelOrderRecurringLevels() const override {
        return _levelOrderJsonModel->Recurring();
    }
    int32_t LevelsPerWorld() const override { return _worldOrderJsonModel->LevelsPerWorld(); }
    const std::vector<int32_t>& RecurringWorlds() const override { return _worldOrderJsonModel->Recurring(); }
    const SlotMachineJSONModel::ProbabilityTable& SlotMachineProbability() const override {
        return _slotMachineJsonModel->Probabilities();
    }
    const SlotMachineJSONModel::MultiplierTable& SlotMachineMultiplier() const override {
        return _slotMachineJsonModel->Multipliers();
    }
    bool UseLuckUpgradeOnSlotMachine() const override { return _useLuckUpgradeOnSlotMachine; }
    float ChallengeOfferProgressionPercentage() const override {
        return _challengeOfferPopupJsonModel->ProgressionPercentage();
    }
    const std::vector<int32_t>& ChallengeOfferOrder() const override { return _challengeOfferPopupJsonModel->Order(); }
    float ChallengeOfferButtonInterval() const override { return _challengeOfferPopupJsonModel->ButtonInterval(); }
    bool ShowChallengeOffers() const override { return _showChallengeOffer; }

    // IABManager
    Game::UpgradeOption UpgradeOption() const override { return static_cast<Game::UpgradeOption>(_upgradeOption); }
    Game::UpgradeButtonRewardedVideoOption UpgradeButtonRewardedVideoOption() const override {
        return static_cast<Game::UpgradeButtonRewardedVideoOption>(_upgradeButtonRewardedVideoOption);
    }

private:
    // A model in use: the shared default until a remote value has been read into one of our own.
    template <typename Model>
    class ModelSlot {
    public:
        const Model* operator->() const { return _current; }
        const Model& operator*() const { return *_current; }
        void Replace(Model model) {
            _own = std::make_unique<Model>(std::move(model));
            _current = _own.get();
        }

    private:
        std::unique_ptr<Model> _own;
        const Model* _current = &Model::Default();
    };

    void ReadRemoteValues();
    // Remote numbers that would break a level or the balance are brought into range and
    // logged: the runner speed clamped to MinPlayerSpeed..MaxPlayerSpeed, multipliers raised
    // to at least 1; negative upgrade prices are reported (they read as not for sale).
    void KeepPayoutsAndSpeedInRange();
    template <typename Model>
    void ReadModel(const char* key, ModelSlot<Model>& slot);
    int64_t GetUpgradePrice(const std::string& key, int32_t currentUpgradeLevel) const;
    void Log(const std::string& line) const;

    Platform::IRemoteConfigStore& _store;  // bound by the application, outlives every service
    LogSink _log;
    bool _remoteValuesRead = false;

    ModelSlot<UpgradePricesJSONModel> _upgradePricesJsonModel;
    ModelSlot<InterstitialJSONModel> _interstitialJsonModel;
    ModelSlot<LevelOrderJSONModel> _levelOrderJsonModel;
    ModelSlot<WorldOrderJSONModel> _worldOrderJsonModel;
    ModelSlot<SlotMachineJSONModel> _slotMachineJsonModel;
    ModelSlot<ChallengeOfferPopupJSONModel> _challengeOfferPopupJsonModel;
    float _playerSpeed = DefaultPlayerSpeed;
    int32_t _levelReportRewardedMultiplier = DefaultLevelReportRewardedMultiplier;
    int32_t _upgradeOption = static_cast<int32_t>(Game::UpgradeOption::LevelEnd);
    int32_t _upgradeButtonRewardedVideoOption =
        static_cast<int32_t>(Game::UpgradeButtonRewardedVideoOption::NextRound);
    bool _useLuckUpgradeOnSlotMachine = DefaultUseLuckUpgradeOnSlotMachine;
    bool _showChallengeOffer = DefaultShowChallengeOffers;
};

}  // namespace Velmora::Game
