/*
 * Owns the profile in memory and keeps the stored copy in step with it. Construction runs Load,
 * which reads the text, sets an unreadable or partly refused one aside, repairs out-of-range
 * values and stores the result. After that the changing methods edit _data and call Save, while
 * getters read _data alone, so the store is not consulted again for values. Trouble found in
 * loading is both logged and kept in _loadProblems, so a sink set later can still receive it.
 */
#include "game/profile/preferences_manager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>
#include <limits>

#include "platform/di/container.h"
#include "platform/storage/key_value_store.h"
#include "utils/saturating_math.h"
#include "utils/time_helper.h"

namespace Velmora::Game {

namespace {

void WriteToStandardError(const std::string& line) { std::cerr << line << '\n'; }

int64_t LocalSecondsNow() { return Utils::TimeHelper::TotalSeconds(Utils::TimeHelper::Now()); }

bool Contains(const std::vector<int32_t>& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

PreferencesManager::PreferencesManager(Platform::Container& container)
    : PreferencesManager(container.Resolve<Platform::KeyValueStore>()) {}

// Empty arguments are replaced here because calling an empty std::function throws, and KeepAside
// calls the clock with no guard of its own.
PreferencesManager::PreferencesManager(Platform::KeyValueStore& store, LogSink log, StampClock stamp)
    : _store(store),
      _log(log ? std::move(log) : LogSink(&WriteToStandardError)),
      _stamp(stamp ? std::move(stamp) : StampClock(&LocalSecondsNow)) {
    // Load uses the sink, the clock and _loadProblems, so it runs in the body, once every member
    // is built.
    Load();
}

void PreferencesManager::SetLogSink(LogSink log) {
    _log = log ? std::move(log) : LogSink(&WriteToStandardError);
    // The whole list is replayed on each call, so setting a sink twice delivers the lines twice.
    // Failed flushes are not in the list.
    for (const std::string& line : _loadProblems) _log(line);
}

// Load calls this during construction, so an exception let out here would keep the profile object
// from being built at all.
void PreferencesManager::Log(const std::string& line) {
    try {
        _log(line);
    } catch (...) {
        // A broken sink must not take the profile down with it.
    }
}

void PreferencesManager::Load() {
    if (const auto& problem = _store.LoadProblem()) {
        _loadProblems.push_back("Profile store: " + *problem);
        Log(_loadProblems.back());
    }
    // The fresh record's own text is the fallback, so a store without the key yields text that
    // parses cleanly, and a first run sets nothing aside.
    const std::string defaultText = PreferencesData().ToJson();
    const std::string text = _store.GetString(Key, defaultText);
    PreferencesData::ReadResult read = PreferencesData::FromJson(text);
    if (!read.readable || !read.problems.empty()) {
        // Writing the fresh or partly fresh profile back would lose the stored text for
        // good, so it goes under a key of its own first.
        const std::string aside = KeepAside(text);
        std::string line;
        if (!read.readable) {
            line = "Profile under '" + std::string(Key) + "' could not be read: " + read.unreadableReason +
                   "; kept the stored text under '" + aside + "' and started from a fresh profile";
        } else {
            line = "Profile under '" + std::string(Key) + "' has members of the wrong kind, which keep their defaults: ";
            for (size_t i = 0; i < read.problems.size(); ++i) line += (i ? "; " : "") + read.problems[i];
            line += "; kept the stored text under '" + aside + "'";
        }
        _loadProblems.push_back(line);
        Log(line);
    }
    _data = std::move(read.data);
    // Repairs do not set the old text aside: the logged line carries the old and the new value of
    // each repaired member.
    if (const std::vector<std::string> repaired = _data.ClampToInvariants(); !repaired.empty()) {
        std::string line = "Profile under '" + std::string(Key) + "' held values the game cannot play with, repaired: ";
        for (size_t i = 0; i < repaired.size(); ++i) line += (i ? "; " : "") + repaired[i];
        _loadProblems.push_back(line);
        Log(line);
    }
    // Saves even when nothing was wrong, which adds absent members and drops unknown ones. It must
    // come after KeepAside, since it overwrites the text under Key.
    Save();
}

// Does not flush by itself; the Save at the end of Load flushes this copy together with the new
// record.
std::string PreferencesManager::KeepAside(const std::string& text) {
    const std::string base = std::string(Key) + ".corrupt-" + std::to_string(_stamp());
    std::string key = base;
    // Two bad profiles with the same stamp must not overwrite each other: for stamp 5000 the names
    // tried are PreferencesData.corrupt-5000, then PreferencesData.corrupt-5000-2, then -3.
    for (int n = 2; _store.HasKey(key); ++n) key = base + "-" + std::to_string(n);
    _store.SetString(key, text);
    return key;
}

void PreferencesManager::Save() {
    _store.SetString(Key, _data.ToJson());
    try {
        _store.Flush();
    } catch (const std::exception& e) {
        // The record stays in memory and the next change tries again; a full disk must
        // not end the run.
        Log(std::string("Profile could not be stored: ") + e.what());
    }
}

void PreferencesManager::Reset() {
    _data = PreferencesData();
    Save();
}

void PreferencesManager::SetMusic(bool value) {
    _data.SetMusic(value);
    Save();
}

void PreferencesManager::SetSound(bool value) {
    _data.SetSound(value);
    Save();
}

void PreferencesManager::SetVibration(bool value) {
    _data.SetVibration(value);
    Save();
}

void PreferencesManager::SetLevelIndex(int32_t value) {
    _data.SetLevelIndex(std::max<int32_t>(value, 0));
    Save();
}

void PreferencesManager::IncreaseCoins(int64_t coins) {
    _data.SetCoins(Utils::SaturatingMath::Add(_data.Coins(), coins));
    Save();
}

void PreferencesManager::SetCoins(int64_t coins) {
    _data.SetCoins(coins);
    Save();
}

void PreferencesManager::UpgradeLuck(int32_t amount) {
    _data.SetLuck(Utils::SaturatingMath::Add(_data.Luck(), amount));
    Save();
}

void PreferencesManager::SetLuck(int32_t amount) {
    _data.SetLuck(amount);
    Save();
}

void PreferencesManager::UpgradeToken(int32_t amount) {
    _data.SetToken(Utils::SaturatingMath::Add(_data.Token(), amount));
    Save();
}

void PreferencesManager::SetToken(int32_t amount) {
    _data.SetToken(amount);
    Save();
}

void PreferencesManager::UpgradeIncome(int32_t amount) {
    _data.SetIncome(Utils::SaturatingMath::Add(_data.Income(), amount));
    Save();
}

void PreferencesManager::SetIncome(int32_t amount) {
    _data.SetIncome(amount);
    Save();
}

void PreferencesManager::UpdateReviewPopupTime(int64_t time) {
    _data.SetReviewPopupTime(time);
    Save();
}

void PreferencesManager::IncreaseReviewPopupRepetition() {
    _data.SetReviewPopupRepetition(Utils::SaturatingMath::Add(_data.ReviewPopupRepetition(), 1));
    Save();
}

void PreferencesManager::UpdateLastAdTime(int64_t time) {
    _data.SetLastAdTime(time);
    Save();
}

void PreferencesManager::UpdateLastUpgradeItem(UpgradeItem item) {
    // Stored as a name and parsed back by LastUpgradeItem, so changing the names changes how
    // existing profiles are read.
    _data.SetLatestUpgradeItem(UpgradeItemName(item));
    Save();
}

bool PreferencesManager::IsChallengeOfferUnlocked(int32_t id) const {
    return Contains(_data.UnlockedChallengeOffers(), id);
}

void PreferencesManager::UnlockChallengeOffer(int32_t id) {
    if (IsChallengeOfferUnlocked(id)) return;
    _data.UnlockedChallengeOffers().push_back(id);
    Save();
}

bool PreferencesManager::IsChallengeOfferSkipped(int32_t id) const {
    return Contains(_data.SkippedChallengeOffers(), id);
}

void PreferencesManager::SkipChallengeOffer(int32_t id) {
    if (IsChallengeOfferSkipped(id)) return;
    _data.SkippedChallengeOffers().push_back(id);
    Save();
}

void PreferencesManager::CleanSkippedChallengeOffer() {
    _data.SkippedChallengeOffers().clear();
    Save();
}

void PreferencesManager::IncreaseChallengeOfferProgressionRatio(float amount) {
    const float next = _data.ChallengeOfferProgressionRatio() + amount;
    if (std::isnan(next)) return;  // clamping cannot place a NaN inside 0..1
    // 0.9 plus 0.25 is kept as 1, and 0.25 minus 0.5 as 0; the surplus is dropped, not carried
    // over.
    _data.SetChallengeOfferProgressionRatio(std::clamp(next, 0.0f, 1.0f));
    Save();
}

void PreferencesManager::ResetChallengeOfferProgressionRatio() {
    _data.SetChallengeOfferProgressionRatio(0.0f);
    Save();
}

void PreferencesManager::AddLevelIntoWaitingLevelList(int32_t levelId) {
    // Unlike the offer lists, there is no duplicate check: the same id can wait more than once,
    // and ids leave in the order they were added.
    _data.WaitingLevelList().push_back(levelId);
    Save();
}

void PreferencesManager::RemoveFirstFromWaitingLevelList() {
    auto& list = _data.WaitingLevelList();
    if (list.empty()) return;
    // Erasing shifts the remaining ids forward, so iterators and element references taken from
    // WaitingLevelList() are no longer valid afterwards.
    list.erase(list.begin());
    Save();
}

void PreferencesManager::AddLevelIntoAddedLevelList(int32_t levelId) {
    // Ids are appended without looking for an earlier entry, so repeats are kept.
    _data.AddedLevelList().push_back(levelId);
    Save();
}

}  // namespace Velmora::Game
