/*
 * Decides which tables a spin runs on and puts into words why a table was rejected. ForSpin
 * prepares the remote weights: it filters them, falls back if nothing can be drawn and then
 * applies luck. StartSlot later passes its tables through UsableProbabilities and
 * UsableMultipliers, which hand back a usable table untouched and replace a faulty one as a whole.
 * Nothing here keeps state between calls.
 */
#include "game/finish/slot_machine_weights.h"

#include <sstream>

#include "utils/random_helper.h"

namespace Velmora::Game {

namespace {

bool IsKnownKind(int32_t kind) {
    return kind == SlotMachineWeights::NoMatch || kind == SlotMachineWeights::Pair ||
           kind == SlotMachineWeights::ThreeOfAKind;
}

// A weight exactly at MinimumWeight still counts as able to come up.
bool Drawable(float weight) { return !(weight < Utils::RandomHelper::MinimumWeight); }

void Say(const SlotMachineWeights::LogSink& log, const std::string& line) {
    if (log) log(line);
}

// At least one of kinds 1-3 can come up; the kinds that are missing count as weight 0.
bool AnyKnownKindDrawable(const SlotMachineWeights::ProbabilityTable& remote) {
    for (const auto& pair : remote)
        if (IsKnownKind(pair.Key()) && Drawable(pair.Value())) return true;
    return false;
}

}  // namespace

SlotMachineWeights::ProbabilityTable SlotMachineWeights::WithLuck(const ProbabilityTable& probabilities,
                                                                  int32_t luck) {
    // Luck 10 gives a tilt of 0.1, so weights 0.55, 0.35, 0.1 become 0.55, 0.385, 0.11. The sum
    // grows to 1.045 and is not scaled back to 1.
    const float tilt = 0.01f * static_cast<float>(luck);
    const float pair = probabilities.GetValue(Pair);
    const float three = probabilities.GetValue(ThreeOfAKind);
    ProbabilityTable tilted;
    tilted.Add(NoMatch, probabilities.GetValue(NoMatch));
    tilted.Add(Pair, pair + pair * tilt);
    tilted.Add(ThreeOfAKind, three + three * tilt);
    return tilted;
}

SlotMachineWeights::ProbabilityTable SlotMachineWeights::ForSpin(const ProbabilityTable& remote, bool useLuck,
                                                                 int32_t luck, const LogSink& log) {
    ProbabilityTable known;
    std::string dropped;
    for (const auto& pair : remote) {
        if (IsKnownKind(pair.Key()))
            known.Add(pair.Key(), pair.Value());
        else
            dropped += (dropped.empty() ? "" : ", ") + std::to_string(pair.Key());
    }
    if (!dropped.empty())
        Say(log, "SlotMachine: match kind " + dropped + " has no pattern on the wheels; left out of the draw");
    // The fallback is chosen before luck is applied, so the built-in weights are tilted as well.
    if (!AnyKnownKindDrawable(known)) {
        Say(log, "SlotMachine: the remote match weights " + Describe(remote) +
                     " cannot decide a spin (none of match kinds 1, 2, 3 has a positive weight); using the built-in "
                     "weights " +
                     Describe(SlotMachineJSONModel::Default().Probabilities()));
        known = SlotMachineJSONModel::Default().Probabilities();
    }
    return useLuck ? WithLuck(known, luck) : known;
}

// An unknown kind matters only when its weight is large enough to be drawn; below MinimumWeight it
// is skipped. The first drawable unknown kind ends the search, so the text names one at most.
std::string SlotMachineWeights::ProblemWithDraw(const ProbabilityTable& probabilities) {
    bool any = false;
    for (const auto& pair : probabilities) {
        if (!Drawable(pair.Value())) continue;
        if (!IsKnownKind(pair.Key()))
            return "match kind " + std::to_string(pair.Key()) + " has a positive weight but no pattern on the wheels";
        any = true;
    }
    return any ? std::string{} : "no match kind has a positive weight";
}

// Checks that the keys are present, not what they hold: {1: 1, 3: 5} is reported for kind 2, while
// a multiplier of 0 passes.
std::string SlotMachineWeights::ProblemWithMultipliers(const MultiplierTable& multipliers) {
    std::string missing;
    for (int32_t kind : {NoMatch, Pair, ThreeOfAKind})
        if (!multipliers.ContainsKey(kind)) missing += (missing.empty() ? "" : ", ") + std::to_string(kind);
    return missing.empty() ? std::string{} : "it has no multiplier for match kind " + missing;
}

// The result refers to the argument itself or to the built-in table, so the argument has to live
// as long as the result is used; StartSlot copies it at once.
const SlotMachineWeights::MultiplierTable& SlotMachineWeights::UsableMultipliers(const MultiplierTable& multipliers,
                                                                                 const LogSink& log) {
    const std::string why = ProblemWithMultipliers(multipliers);
    if (why.empty()) return multipliers;
    const MultiplierTable& fallback = SlotMachineJSONModel::Default().Multipliers();
    std::ostringstream text;
    text << '{';
    // The stream position is 1 right after the brace, so the first entry gets no comma before it.
    for (const auto& pair : fallback) text << (text.tellp() > 1 ? ", " : "") << pair.Key() << ": " << pair.Value();
    text << '}';
    Say(log, "SlotMachine: the multiplier table cannot pay every match (" + why + "); using the built-in multipliers " +
                 text.str());
    return fallback;
}

const SlotMachineWeights::ProbabilityTable& SlotMachineWeights::UsableProbabilities(
    const ProbabilityTable& probabilities, const LogSink& log) {
    const std::string why = ProblemWithDraw(probabilities);
    if (why.empty()) return probabilities;
    const ProbabilityTable& fallback = SlotMachineJSONModel::Default().Probabilities();
    Say(log, "SlotMachine: the match weights " + Describe(probabilities) + " cannot decide a spin (" + why +
                 "); using the built-in weights " + Describe(fallback));
    return fallback;
}

std::string SlotMachineWeights::Describe(const ProbabilityTable& probabilities) {
    std::ostringstream text;
    text << '{';
    bool first = true;
    // Default stream formatting keeps up to six significant digits, so a weight of 0.35f prints as
    // 0.35.
    for (const auto& pair : probabilities) {
        text << (first ? "" : ", ") << pair.Key() << ": " << pair.Value();
        first = false;
    }
    text << '}';
    return text.str();
}

}  // namespace Velmora::Game
