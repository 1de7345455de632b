#pragma once
// Prices of the three upgrades: for each upgrade key the price of every successive
// purchase. The model is the dictionary itself, as it travels in the remote values:
//   {"luck":[250,1000,...],"token":[...],"income":[...]}
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "utils/serializable_dictionary.h"

namespace Velmora::Game {

class UpgradePricesJSONModel : public Utils::SerializableDictionary<std::string, std::vector<int64_t>> {
public:
    static constexpr const char* ConfigKey = "UpgradePrices";
    static constexpr const char* Luck_Key = "luck";
    static constexpr const char* Token_Key = "token";
    static constexpr const char* Income_Key = "income";
    static const UpgradePricesJSONModel& Default();

    // Entries in the order they were added.
    std::string ToJson() const;
    // Every member becomes an entry. Throws std::invalid_argument for a text that is not a
    // JSON object or a member that is not an array of whole numbers.
    static UpgradePricesJSONModel FromJson(std::string_view text);
};

}  // namespace Velmora::Game
