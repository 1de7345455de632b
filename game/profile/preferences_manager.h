#pragma once
// Keeps the player's profile: loads it once from the key-value store when the game
// starts, holds it in memory, and writes the whole record back and flushes after every
// change. A stored profile that cannot be read is never thrown away: its text is kept
// under another key ("PreferencesData.corrupt-<seconds>") and a line says where. Values
// the game cannot play with (a negative balance, level 0, a ratio past 1) are repaired on
// load, logged and stored repaired; additions stop at the limits instead of wrapping.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/profile/ihyper_casual_preferences_manager.h"
#include "game/profile/ipreferences_manager.h"
#include "game/profile/preferences_data.h"

namespace Velmora::Platform {
class Container;
class KeyValueStore;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class PreferencesManager final : public IPreferencesManager, public IHyperCasualPreferencesManager {
public:
    static constexpr const char* Key = "PreferencesData";

    using LogSink = std::function<void(const std::string&)>;
    // Seconds stamp for the name of a kept-aside profile (local clock, like every stamp).
    using StampClock = std::function<int64_t()>;

    // Resolves the application's KeyValueStore.
    explicit PreferencesManager(Platform::Container& container);
    // Lines found while loading go to `log` (default: standard error).
    explicit PreferencesManager(Platform::KeyValueStore& store, LogSink log = {}, StampClock stamp = {});

    // Where diagnostic lines go from now on. The lines written while loading are handed to
    // the new sink too, since loading happens before anyone could set one.
    void SetLogSink(LogSink log);
    const std::vector<std::string>& LoadProblems() const { return _loadProblems; }
    const PreferencesData& Data() const { return _data; }

    // IPreferencesManager
    void Save() override;
    void Reset() override;
    bool Music() const override { return _data.Music(); }
    void SetMusic(bool value) override;
    bool Sound() const override { return _data.Sound(); }
    void SetSound(bool value) override;
    bool Vibration() const override { return _data.Vibration(); }
    void SetVibration(bool value) override;

    // IHyperCasualPreferencesManager
    int32_t LevelIndex() const override { return _data.LevelIndex(); }
    void SetLevelIndex(int32_t value) override;
    int64_t Coins() const override { return _data.Coins(); }
    void IncreaseCoins(int64_t coins) override;
    void SetCoins(int64_t coins) override;
    int32_t Luck() const override { return _data.Luck(); }
    void UpgradeLuck(int32_t amount) override;
    void SetLuck(int32_t amount) override;
    int32_t Token() const override { return _data.Token(); }
    void UpgradeToken(int32_t amount) override;
    void SetToken(int32_t amount) override;
    int32_t Income() const override { return _data.Income(); }
    void UpgradeIncome(int32_t amount) override;
    void SetIncome(int32_t amount) override;
    int64_t ReviewPopupTime() const override { return _data.ReviewPopupTime(); }
    void UpdateReviewPopupTime(int64_t time) override;
    int32_t ReviewPopupRepetition() const override { return _data.ReviewPopupRepetition(); }
    void IncreaseReviewPopupRepetition() override;
    int64_t LastAdTime() const override { return _data.LastAdTime(); }
    void UpdateLastAdTime(int64_t time) override;
    UpgradeItem LastUpgradeItem() const override { return ParseUpgradeItem(_data.LatestUpgradeItem()); }
    void UpdateLastUpgradeItem(UpgradeItem item) override;
    bool IsChallengeOfferUnlocked(int32_t id) const override;
    void UnlockChallengeOffer(int32_t id) override;
    const std::vector<int32_t>& UnlockedChallengeOffers() const override { return _data.UnlockedChallengeOffers(); }
    bool IsChallengeOfferSkipped(int32_t id) const override;
    void SkipChallengeOffer(int32_t id) override;
    void CleanSkippedChallengeOffer() override;
    const std::vector<int32_t>& SkippedChallengeOffers() const override { return _data.SkippedChallengeOffers(); }
    float ChallengeOfferProgressionRatio() const override { return _data.ChallengeOfferProgressionRatio(); }
    void IncreaseChallengeOfferProgressionRatio(float amount) override;
    void ResetChallengeOfferProgressionRatio() override;
    const std::vector<int32_t>& WaitingLevelList() const override { return _data.WaitingLevelList(); }
    void AddLevelIntoWaitingLevelList(int32_t levelId) override;
    void RemoveFirstFromWaitingLevelList() override;
    const std::vector<int32_t>& AddedLevelList() const override { return _data.AddedLevelList(); }
    void AddLevelIntoAddedLevelList(int32_t levelId) override;

private:
    void Load();
    std::string KeepAside(const std::string& text);
    void Log(const std::string& line);

    Platform::KeyValueStore& _store;  // bound by the application, outlives every service
    LogSink _log;
    StampClock _stamp;
    PreferencesData _data;
    std::vector<std::string> _loadProblems;
};

}  // namespace Velmora::Game
