#pragma once
// Challenge-offer pacing: how much one level advances the offer progress, the order the
// offers come in, and how long the offer popup waits before its buttons appear.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Game {

class ChallengeOfferPopupJSONModel {
public:
    static constexpr const char* ConfigKey = "ChallengeOfferPopup";
    static const ChallengeOfferPopupJSONModel& Default();

    float ProgressionPercentage() const { return _progressionPercentage; }
    void SetProgressionPercentage(float value) { _progressionPercentage = value; }
    const std::vector<int32_t>& Order() const { return _order; }
    void SetOrder(std::vector<int32_t> value) { _order = std::move(value); }
    float ButtonInterval() const { return _buttonInterval; }
    void SetButtonInterval(float value) { _buttonInterval = value; }

    std::string ToJson() const;
    // Absent members are 0 and empty. Throws std::invalid_argument as InterstitialJSONModel does.
    static ChallengeOfferPopupJSONModel FromJson(std::string_view text);

private:
    float _progressionPercentage = 0.0f;
    std::vector<int32_t> _order;
    float _buttonInterval = 0.0f;
};

}  // namespace Velmora::Game
