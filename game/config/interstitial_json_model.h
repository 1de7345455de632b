#pragma once
// Interstitial pacing from the remote values: seconds between interstitials and the
// first level that may show one.
#include <cstdint>
#include <string>
#include <string_view>

namespace Velmora::Game {

class InterstitialJSONModel {
public:
    static constexpr const char* ConfigKey = "Interstitial";
    static const InterstitialJSONModel& Default();

    int32_t Interval() const { return _interval; }
    void SetInterval(int32_t value) { _interval = value; }
    int32_t StartShowingFromLevel() const { return _startShowingFromLevel; }
    void SetStartShowingFromLevel(int32_t value) { _startShowingFromLevel = value; }

    std::string ToJson() const;
    // Members absent from the text stay 0. Throws std::invalid_argument for a text that is
    // not a JSON object or a member of the wrong kind.
    static InterstitialJSONModel FromJson(std::string_view text);

private:
    int32_t _interval = 0;
    int32_t _startShowingFromLevel = 0;
};

}  // namespace Velmora::Game
