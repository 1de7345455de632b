/*
 * Fills the game's tunable values from the remote store in one pass and answers queries from the
 * result. The first OnServiceLoaded starts the pass: JSON models are read one by one, single
 * values follow, and a last step corrects what would make the game unplayable or cost the player
 * coins. Bad input is logged and replaced or left at its default, and does not stop the values
 * after it. The GetInt family bypasses all this and asks the store directly.
 */
#include "game/config/remote_config_manager.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <sstream>

#include "platform/di/container.h"
#include "platform/sdk/remote_config_store.h"

namespace Velmora::Game {

namespace {

void WriteToStandardError(const std::string& line) { std::cerr << line << '\n'; }

}  // namespace

RemoteConfigManager::RemoteConfigManager(Platform::Container& container)
    : RemoteConfigManager(container.Resolve<Platform::IRemoteConfigStore>()) {}

// An empty sink stands for standard error, here as in SetLogSink, so Log has a target to call in
// either case.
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
    // Set before the reading starts, so a further signal, even one arriving during the pass, does
    // not read again. Values that change in the store later do not reach the members.
    _remoteValuesRead = true;
    ReadRemoteValues();
}

// The default model's own JSON is the fallback text, so an absent key takes the same path as a
// present one and parses back to the defaults. FromJson finishes before Replace is called, so when
// it throws the slot keeps its content. One unreadable text therefore costs only its own model,
// not those read after it.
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
    // Kept as a plain integer until checked, because the store can hold any number while the enum
    // names only two choices.
    _upgradeOption = _store.GetInt(UpgradeOptionKey, static_cast<int>(Game::UpgradeOption::LevelEnd));
    if (_upgradeOption != static_cast<int32_t>(Game::UpgradeOption::LevelEnd) &&
        _upgradeOption != static_cast<int32_t>(Game::UpgradeOption::Home)) {
        // Nothing would ever leave the level report: a typo must not strand every player.
        Log("Remote value '" + std::string(UpgradeOptionKey) + "' is " + std::to_string(_upgradeOption) +
            ", which is neither 0 (LevelEnd) nor 1 (Home); using 0 (LevelEnd)");
        // Replaced only after the log line is built, so that the line quotes the rejected number.
        _upgradeOption = static_cast<int32_t>(Game::UpgradeOption::LevelEnd);
    }
    _upgradeButtonRewardedVideoOption = _store.GetInt(
        UpgradeButtonRewardedVideoOptionKey, static_cast<int>(Game::UpgradeButtonRewardedVideoOption::NextRound));
    if (_upgradeButtonRewardedVideoOption != static_cast<int32_t>(Game::UpgradeButtonRewardedVideoOption::NextRound) &&
        _upgradeButtonRewardedVideoOption != static_cast<int32_t>(Game::UpgradeButtonRewardedVideoOption::Suddenly)) {
        Log("Remote value '" + std::string(UpgradeButtonRewardedVideoOptionKey) + "' is " +
            std::to_string(_upgradeButtonRewardedVideoOption) +
            ", which is neither 0 (NextRound) nor 1 (Suddenly); using 0 (NextRound)");
        _upgradeButtonRewardedVideoOption = static_cast<int32_t>(Game::UpgradeButtonRewardedVideoOption::NextRound);
    }
    _useLuckUpgradeOnSlotMachine = _store.GetBool(UseLuckUpgradeOnSlotMachineKey, DefaultUseLuckUpgradeOnSlotMachine);
    _showChallengeOffer = _store.GetBool(ShowChallengeOffersKey, DefaultShowChallengeOffers);
    // Has to come last: it checks the speed, the multiplier and the models read above, and
    // anything read after it would go uncorrected.
    KeepPayoutsAndSpeedInRange();
}

void RemoteConfigManager::KeepPayoutsAndSpeedInRange() {
    // A runner at 0 never arrives and one far past 100 units a second outruns the track;
    // neither is a level anyone can play.
    if (!(_playerSpeed >= MinPlayerSpeed && _playerSpeed <= MaxPlayerSpeed)) {
        const float kept = std::clamp(_playerSpeed, MinPlayerSpeed, MaxPlayerSpeed);
        std::ostringstream line;
        line << "Remote value '" << PlayerSpeedKey << "' " << _playerSpeed << " is outside " << MinPlayerSpeed << ".."
             << MaxPlayerSpeed << "; using " << kept;
        Log(line.str());
        _playerSpeed = kept;
    }
    // A multiplier below 1 would take coins away for winning.
    if (_levelReportRewardedMultiplier < 1) {
        Log("Remote value '" + std::string(LevelReportRewardedMultiplierKey) + "' " +
            std::to_string(_levelReportRewardedMultiplier) + " is below 1; using 1");
        _levelReportRewardedMultiplier = 1;
    }
    // One walk builds both the corrected table and the text for the log. With 1: 0 and 2: 5 the
    // table becomes 1: 1 and 2: 5, and the text is "1: 0". If nothing was raised the table is
    // dropped and the model stays as read.
    std::string raised;
    SlotMachineJSONModel::MultiplierTable multipliers;
    for (const auto& pair : _slotMachineJsonModel->Multipliers()) {
        if (pair.Value() < 1) raised += (raised.empty() ? "" : ", ") + std::to_string(pair.Key()) + ": " + std::to_string(pair.Value());
        multipliers.Add(pair.Key(), std::max(pair.Value(), 1));
    }
    if (!raised.empty()) {
        Log("Remote value '" + std::string(SlotMachineKey) + "' has multipliers below 1 (" + raised + "); using 1 for them");
        // Works on a copy of the model so that its other members survive; only the multipliers are
        // exchanged.
        SlotMachineJSONModel model = *_slotMachineJsonModel;
        model.SetMultipliers(std::move(multipliers));
        _slotMachineJsonModel.Replace(std::move(model));
    }
    // Negative prices are only reported here and stay in the model. GetUpgradePrice turns them
    // into −1 at each query, which keeps the positions of the other prices, and so their levels,
    // intact.
    for (const auto& pair : *_upgradePricesJsonModel) {
        std::string negative;
        for (int64_t price : pair.Value())
            if (price < 0) negative += (negative.empty() ? "" : ", ") + std::to_string(price);
        if (!negative.empty())
            Log("Remote value '" + std::string(UpgradePricesKey) + "' has negative prices for \"" + pair.Key() + "\" (" +
                negative + "); those purchases are not for sale");
    }
}

// This getter and the three after it return the store's raw value. A rewarded multiplier of 0,
// raised to 1 in the member, still reads 0 through here.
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

// Returns −1 for an unknown key, an empty list or a negative price, so callers have one value to
// test for "cannot be bought". With prices 100, 200, 300, level 1 costs 100, level 2 costs 200,
// and level 5 costs 300, as the last price repeats for all higher levels.
int64_t RemoteConfigManager::GetUpgradePrice(const std::string& key, int32_t currentUpgradeLevel) const {
    std::vector<int64_t> prices;
    // The empty check must precede front() and back() below, which are undefined on an empty list.
    if (!_upgradePricesJsonModel->TryGetValue(key, prices) || prices.empty()) return -1;
    // Levels start at 1; a level of 0 or less asks for the first purchase.
    if (currentUpgradeLevel <= 1) return prices.front() < 0 ? -1 : prices.front();
    // The level is at least 2 here, so the subtraction cannot go negative and wrap in the unsigned
    // cast.
    const auto index = static_cast<size_t>(currentUpgradeLevel - 1);
    const int64_t price = index < prices.size() ? prices[index] : prices.back();
    // A negative price would pay the player for buying: it is not for sale, like no price.
    return price < 0 ? -1 : price;
}

// The three price getters differ only in the key they pass, so a change to the pricing rule
// belongs in GetUpgradePrice.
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
