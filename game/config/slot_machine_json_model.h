#pragma once
// The finish slot machine's odds and payouts per match kind (1, 2, 3). Entries keep the
// order they were given in: the weighted pick walks them in that order.
#include <cstdint>
#include <string>
#include <string_view>

#include "utils/serializable_dictionary.h"

namespace Velmora::Game {

class SlotMachineJSONModel {
public:
    static constexpr const char* ConfigKey = "SlotMachine";
    static const SlotMachineJSONModel& Default();

    using ProbabilityTable = Utils::SerializableDictionary<int32_t, float>;
    using MultiplierTable = Utils::SerializableDictionary<int32_t, int32_t>;

    const ProbabilityTable& Probabilities() const { return _probabilities; }
    void SetProbabilities(ProbabilityTable value) { _probabilities = std::move(value); }
    const MultiplierTable& Multipliers() const { return _multipliers; }
    void SetMultipliers(MultiplierTable value) { _multipliers = std::move(value); }

    // Both tables as objects whose member names are the decimal kinds.
    std::string ToJson() const;
    // Absent tables are empty. Throws std::invalid_argument for a text that is not a JSON
    // object, a member name that is not a decimal kind, or a value of the wrong kind.
    static SlotMachineJSONModel FromJson(std::string_view text);

private:
    ProbabilityTable _probabilities;
    MultiplierTable _multipliers;
};

}  // namespace Velmora::Game
