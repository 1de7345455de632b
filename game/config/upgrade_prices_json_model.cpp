/*
 * Maps each upgrade key to its price list, in JSON and in the built-in defaults. The dictionary
 * base class holds the data, so both conversions are plain walks over its entries.
 */
#include "game/config/upgrade_prices_json_model.h"

#include <stdexcept>

#include "game/config/json_text.h"

namespace Velmora::Game {

const UpgradePricesJSONModel& UpgradePricesJSONModel::Default() {
    static const UpgradePricesJSONModel model = [] {
        // Fourteen purchases per upgrade, from 250 to 12000; the three upgrades start with equal
        // lists.
        const std::vector<int64_t> prices{250, 1000, 2500, 3500, 5000, 7500, 8000, 8500, 9000, 9500, 10000, 10500,
                                          11000, 12000};
        UpgradePricesJSONModel m;
        m.Add(Luck_Key, prices);
        m.Add(Token_Key, prices);
        m.Add(Income_Key, prices);
        return m;
    }();
    return model;
}

std::string UpgradePricesJSONModel::ToJson() const {
    JsonText::Json json = JsonText::Json::object();
    for (const auto& pair : *this) json[pair.Key()] = pair.Value();
    return JsonText::Dump(json);
}

UpgradePricesJSONModel UpgradePricesJSONModel::FromJson(std::string_view text) {
    const JsonText::Json json = JsonText::ParseObject(text);
    // Keys are neither checked against the three known ones nor filled in from the defaults: a
    // text with only "luck" gives a model with that single entry.
    UpgradePricesJSONModel m;
    for (const auto& [key, value] : json.items()) {
        std::vector<int64_t> prices;
        std::string why;
        if (!JsonText::ToInt64List(value, prices, why))
            throw std::invalid_argument("member '" + key + "' is " + why);
        m.Add(key, std::move(prices));
    }
    return m;
}

}  // namespace Velmora::Game
