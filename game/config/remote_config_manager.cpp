#include "game/config/remote_config_manager.h"

#include <exception>
#include <iostream>

#include "platform/di/container.h"
#include "platform/sdk/remote_config_store.h"

namespace Velmora::Game {

namespace {

void WriteToStandardError(const std::string& line) { std::cerr << line << '\n'; }

}  // namespace

RemoteConfigManager::RemoteConfigManager(Platform::Container& container)
    : RemoteConfigManager(container.Resolve<Platform::IRemoteConfigStore>()) {}

RemoteConfigManager::RemoteConfigManager(Platform::IRemoteConfigStore& store, LogSink log)
    : _store(store), _log(log ? std::move(log) : LogSink(&WriteToStandardError)) {}

void RemoteConfigManager::SetLogSink(LogSink log) { _log = log ? std::move(log) : LogSink(&WriteToStandardError); }

void RemoteConfigManager::Log(const std::string& line) const {
    try {
        _log(line);
    } catch (...) {
        // A broken sink must not cost the game its configuration.
    }
}

void RemoteConfigManager::OnServiceLoaded(const Core::BaseServiceLoadedSignal& signal) {
    ServiceableManager::OnServiceLoaded(signal);
    if (_remoteValuesRead) return;
    _remoteValuesRead = true;
    ReadRemoteValues();
}

template <typename Model>
void RemoteConfigManager::ReadModel(const char* key, ModelSlot<Model>& slot) {
    const std::string text = _store.GetString(key, Model::Default().ToJson());
    try {
        slot.Replace(Model::FromJson(text));
    } catch (const std::exception& e) {
        Log("Remote value '" + std::string(key) + "' cannot be read: " + e.what() +
            "; keeping the built-in default " + Model::Default().ToJson());
    }
}

void RemoteConfigManager::ReadRemoteValues() {
    ReadModel(UpgradePricesKey, _upgradePricesJsonModel);
    ReadModel(InterstitialKey, _interstitialJsonModel);
    ReadModel(LevelOrderKey, _levelOrderJsonModel);
    ReadModel(WorldOrderKey, _worldOrderJsonModel);
    ReadModel(SlotMachineKey, _slotMachineJsonModel);
    ReadModel(ChallengeOfferPopupKey, _challengeOfferPopupJsonModel);
    _playerSpeed = _store.GetFloat(PlayerSpeedKey, DefaultPlayerSpeed);
    _levelReportRewardedMultiplier =
        _store.GetInt(LevelReportRewardedMultiplierKey, DefaultLevelReportRewardedMultiplier);
    _upgradeOption = _store.GetInt(UpgradeOptionKey, static_cast<int>(Game::UpgradeOption::LevelEnd));
    if (_upgradeOption != static_cast<int32_t>(Game::UpgradeOption::LevelEnd) &&
        _upgradeOption != static_cast<int32_t>(Game::UpgradeOption::Home)) {
        // Nothing would ever leave the level report: a typo must not strand every player.
        Log("Remote value '" + std::string(UpgradeOptionKey) + "' is " + std::to_string(_upgradeOption) +
            ", which is neither 0 (LevelEnd) nor 1 (Home); using 0 (LevelEnd)");
        _upgradeOption = static_cast<int32_t>(Game::UpgradeOption::LevelEnd);
    }
    _upgradeButtonRewardedVideoOption = _store.GetInt(
        UpgradeButtonRewardedVideoOptionKey, static_cast<int>(Game::UpgradeButtonRewardedVideoOption::NextRound));
    _useLuckUpgradeOnSlotMachine = _store.GetBool(UseLuckUpgradeOnSlotMachineKey, DefaultUseLuckUpgradeOnSlotMachine);
    _showChallengeOffer = _store.GetBool(ShowChallengeOffersKey, DefaultShowChallengeOffers);
}

int RemoteConfigManager::GetInt(const std::string& key, int defaultValue) const {
    return _store.GetInt(key, defaultValue);
}

int64_t RemoteConfigManager::GetLong(const std::string& key, int64_t defaultValue) const {
    return _store.GetLong(key, defaultValue);
}

bool RemoteConfigManager::GetBool(const std::string& key, bool defaultValue) const {
    return _store.GetBool(key, defaultValue);
}

float RemoteConfigManager::GetFloat(const std::string& key, float defaultValue) const {
    return _store.GetFloat(key, defaultValue);
}

int64_t RemoteConfigManager::GetUpgradePrice(const std::string& key, int32_t currentUpgradeLevel) const {
    std::vector<int64_t> prices;
    if (!_upgradePricesJsonModel->TryGetValue(key, prices) || prices.empty()) return -1;
    // Levels start at 1; a level of 0 or less asks for the first purchase.
    if (currentUpgradeLevel <= 1) return prices.front();
    const auto index = static_cast<size_t>(currentUpgradeLevel - 1);
    return index < prices.size() ? prices[index] : prices.back();
}

int64_t RemoteConfigManager::GetLuckUpgradePrice(int32_t currentUpgradeLevel) const {
    return GetUpgradePrice(UpgradePricesJSONModel::Luck_Key, currentUpgradeLevel);
}

int64_t RemoteConfigManager::GetTokenUpgradePrice(int32_t currentUpgradeLevel) const {
    return GetUpgradePrice(UpgradePricesJSONModel::Token_Key, currentUpgradeLevel);
}

int64_t RemoteConfigManager::GetIncomeUpgradePrice(int32_t currentUpgradeLevel) const {
    return GetUpgradePrice(UpgradePricesJSONModel::Income_Key, currentUpgradeLevel);
}

}  // namespace Velmora::Game
