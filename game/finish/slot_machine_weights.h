#pragma once
// The odds and payouts a spin of the finish slot machine runs on. The remote tables can
// arrive broken (no kind that can come up, kinds the wheels cannot show, a multiplier
// missing); a spin then runs on what is usable or on the built-in tables and says so
// through the log sink, because a kind without a pattern or a multiplier would leave the
// run without a result.
#include <cstdint>
#include <functional>
#include <string>

#include "game/config/slot_machine_json_model.h"

namespace Velmora::Game {

class SlotMachineWeights {
public:
    SlotMachineWeights() = delete;

    using ProbabilityTable = SlotMachineJSONModel::ProbabilityTable;
    using MultiplierTable = SlotMachineJSONModel::MultiplierTable;
    using LogSink = std::function<void(const std::string&)>;

    static constexpr int32_t NoMatch = 1;
    static constexpr int32_t Pair = 2;
    static constexpr int32_t ThreeOfAKind = 3;

    // kind 1 keeps its weight; kinds 2 and 3 each gain `luck` percent of themselves, in
    // single precision. Exactly those three entries, in that order; other kinds are left
    // out and a missing kind gets weight 0.
    static ProbabilityTable WithLuck(const ProbabilityTable& probabilities, int32_t luck);

    // What the level controller hands StartSlot: the remote weights of kinds 1-3 as they
    // are (a missing kind simply never comes up), tilted by luck when the switch is on.
    // Kinds outside 1-3 have no pattern on the wheels and are dropped with a log line;
    // only a table that gives none of kinds 1-3 a positive weight falls back to the
    // built-in one (logged), since it cannot decide a spin at all.
    static ProbabilityTable ForSpin(const ProbabilityTable& remote, bool useLuck, int32_t luck, const LogSink& log);

    // Why `probabilities` cannot decide a spin as it stands, or empty when it can: a
    // positive weight on a kind outside 1-3, or no positive weight at all. Missing kinds
    // simply never come up.
    static std::string ProblemWithDraw(const ProbabilityTable& probabilities);
    // Why `multipliers` cannot pay every kind, or empty when it can.
    static std::string ProblemWithMultipliers(const MultiplierTable& multipliers);

    // `multipliers`, or the built-in ones (logged) when a kind is missing.
    static const MultiplierTable& UsableMultipliers(const MultiplierTable& multipliers, const LogSink& log);
    // `probabilities`, or the built-in ones (logged) when ProblemWithDraw finds a fault.
    static const ProbabilityTable& UsableProbabilities(const ProbabilityTable& probabilities, const LogSink& log);

    // The built-in weights' text for log lines: "{1: 0.55, 2: 0.35, 3: 0.1}".
    static std::string Describe(const ProbabilityTable& probabilities);
};

}  // namespace Velmora::Game
