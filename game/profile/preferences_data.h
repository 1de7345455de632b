#pragma once
// The player's whole persistent state: one record, stored as one compact JSON object
// whose members follow the order of the fields below (that order is stored data).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Game {

class PreferencesData {
public:
    // What reading a stored text found. `readable` is false when the text as a whole is not
    // a JSON object (the record is then the fresh one); `problems` names every member that
    // kept its default because its value was of the wrong kind.
    struct ReadResult;

    bool Music() const { return _music; }
    void SetMusic(bool value) { _music = value; }
    bool Sound() const { return _sound; }
    void SetSound(bool value) { _sound = value; }
    bool Vibration() const { return _vibration; }
    void SetVibration(bool value) { _vibration = value; }
    int32_t LevelIndex() const { return _levelIndex; }
    void SetLevelIndex(int32_t value) { _levelIndex = value; }
    int64_t Coins() const { return _coins; }
    void SetCoins(int64_t value) { _coins = value; }
    int32_t Luck() const { return _luck; }
    void SetLuck(int32_t value) { _luck = value; }
    int32_t Token() const { return _token; }
    void SetToken(int32_t value) { _token = value; }
    int32_t Income() const { return _income; }
    void SetIncome(int32_t value) { _income = value; }
    int64_t LastAdTime() const { return _lastAdTime; }
    void SetLastAdTime(int64_t value) { _lastAdTime = value; }
    const std::string& LatestUpgradeItem() const { return _latestUpgradeItem; }
    void SetLatestUpgradeItem(std::string value) { _latestUpgradeItem = std::move(value); }
    int64_t ReviewPopupTime() const { return _reviewPopupTime; }
    void SetReviewPopupTime(int64_t value) { _reviewPopupTime = value; }
    int32_t ReviewPopupRepetition() const { return _reviewPopupRepetition; }
    void SetReviewPopupRepetition(int32_t value) { _reviewPopupRepetition = value; }
    const std::vector<int32_t>& UnlockedChallengeOffers() const { return _unlockedChallengeOffers; }
    std::vector<int32_t>& UnlockedChallengeOffers() { return _unlockedChallengeOffers; }
    const std::vector<int32_t>& SkippedChallengeOffers() const { return _skippedChallengeOffers; }
    std::vector<int32_t>& SkippedChallengeOffers() { return _skippedChallengeOffers; }
    float ChallengeOfferProgressionRatio() const { return _challengeOfferProgressionRatio; }
    void SetChallengeOfferProgressionRatio(float value) { _challengeOfferProgressionRatio = value; }
    const std::vector<int32_t>& WaitingLevelList() const { return _waitingLevelList; }
    std::vector<int32_t>& WaitingLevelList() { return _waitingLevelList; }
    const std::vector<int32_t>& AddedLevelList() const { return _addedLevelList; }
    std::vector<int32_t>& AddedLevelList() { return _addedLevelList; }

    // Compact JSON, members in field order, the ratio always with a fractional part.
    std::string ToJson() const;
    // Accepts members in any order, ignores unknown ones, keeps the default of every member
    // that is absent or of the wrong kind. Never throws.
    static ReadResult FromJson(std::string_view text);

    // Brings back inside what the game relies on the values a hand edit or a damaged file
    // left outside it: the level number at least 1, coins not negative, every upgrade level
    // at least 1, the offer progression ratio within 0..1. One line per repaired member,
    // with the value found and the value kept ("LevelIndex -5 -> 1").
    std::vector<std::string> ClampToInvariants();

private:
    bool _music = true;
    bool _sound = true;
    bool _vibration = true;
    int32_t _levelIndex = 1;
    int64_t _coins = 250;
    int32_t _luck = 1;
    int32_t _token = 1;
    int32_t _income = 1;
    int64_t _lastAdTime = 0;
    std::string _latestUpgradeItem = "Unknown";
    int64_t _reviewPopupTime = 0;
    int32_t _reviewPopupRepetition = 0;
    std::vector<int32_t> _unlockedChallengeOffers;
    std::vector<int32_t> _skippedChallengeOffers;
    float _challengeOfferProgressionRatio = 0.0f;
    std::vector<int32_t> _waitingLevelList;
    std::vector<int32_t> _addedLevelList;
};

struct PreferencesData::ReadResult {
    PreferencesData data;
    bool readable = true;
    std::string unreadableReason;       // set when !readable
    std::vector<std::string> problems;  // "Coins is a text ("many"), not a whole number"
};

}  // namespace Velmora::Game
