/*
 * Turns the odds and payout tables into JSON text and back, and supplies the built-in pair.
 * Reading goes through one shared table loader, which checks the member names and takes the value
 * conversion as a parameter. The first bad entry ends the whole read with an exception, so a
 * caller gets either a complete model or none.
 */
#include "game/config/slot_machine_json_model.h"

#include <charconv>
#include <stdexcept>

#include "game/config/json_text.h"

namespace Velmora::Game {

namespace {

using Json = JsonText::Json;

// The number must use up the whole name: "2" gives 2, while "2x", " 2", "+2" and an empty name
// throw. So does "3000000000", which does not fit 32 bits.
int32_t Kind(const std::string& name, const char* table) {
    int32_t kind = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), kind);
    if (name.empty() || ec != std::errc{} || end != name.data() + name.size())
        throw std::invalid_argument("member '" + std::string(table) + "' has the entry \"" + name +
                                    "\", which is not a decimal match kind");
    return kind;
}

// The reader returns false and fills in the reason when a value does not convert. That lets one
// loop serve both the float and the integer table.
template <typename Value, typename Reader>
void ReadTable(const Json& json, const char* table, Utils::SerializableDictionary<int32_t, Value>& out,
               Reader read) {
    const auto found = json.find(table);
    if (found == json.end()) return;
    if (!found->is_object())
        throw std::invalid_argument("member '" + std::string(table) + "' is " + JsonText::KindOf(*found) +
                                    ", not an object from match kind to value");
    for (const auto& [name, value] : found->items()) {
        const int32_t kind = Kind(name, table);
        Value v{};
        std::string why;
        if (!read(value, v, why))
            throw std::invalid_argument("member '" + std::string(table) + "' entry \"" + name + "\" is " + why);
        out.Add(kind, v);
    }
}

}  // namespace

const SlotMachineJSONModel& SlotMachineJSONModel::Default() {
    static const SlotMachineJSONModel model = [] {
        SlotMachineJSONModel m;
        // The odds add up to 1: 0.55 + 0.35 + 0.1. The rarer the kind, the higher its payout
        // below, 8 for kind 3 against 2 for kind 1.
        m._probabilities = {{1, 0.55f}, {2, 0.35f}, {3, 0.1f}};
        m._multipliers = {{1, 2}, {2, 4}, {3, 8}};
        return m;
    }();
    return model;
}

std::string SlotMachineJSONModel::ToJson() const {
    Json probabilities = Json::object();
    for (const auto& pair : _probabilities) probabilities[std::to_string(pair.Key())] = JsonText::Float(pair.Value());
    Json multipliers = Json::object();
    for (const auto& pair : _multipliers) multipliers[std::to_string(pair.Key())] = pair.Value();
    Json json = Json::object();
    json["Probabilities"] = std::move(probabilities);
    json["Multipliers"] = std::move(multipliers);
    return JsonText::Dump(json);
}

SlotMachineJSONModel SlotMachineJSONModel::FromJson(std::string_view text) {
    const Json json = JsonText::ParseObject(text);
    // Starts from empty tables, not from Default(): a text holding only "Multipliers" yields a
    // model without odds.
    SlotMachineJSONModel m;
    ReadTable(json, "Probabilities", m._probabilities, &JsonText::ToFloat);
    ReadTable(json, "Multipliers", m._multipliers, &JsonText::ToInt32);
    return m;
}

}  // namespace Velmora::Game
