#pragma once
// The rules a long soak holds the game to after every level, kept apart from the soak
// program so that tests can show each rule catches what it is for.
#include <cstdint>
#include <set>
#include <vector>

namespace Velmora::Sim {

// Coins move only by the level's one claim (`grants`: the plain amount or the rewarded
// one) and by upgrades, each paid its price or got for a video (free). True when
// `coinChange` is one grant less the prices of some of the upgrades bought (`upgradePrices`,
// one per upgrade level gained; a negative price is not for sale, so only free).
inline bool CoinChangeFollowsTheRules(int64_t coinChange, const std::vector<int64_t>& grants,
                                      const std::vector<int64_t>& upgradePrices) {
    std::set<int64_t> spendable{0};
    for (int64_t price : upgradePrices) {
        if (price <= 0) continue;
        std::set<int64_t> next = spendable;
        for (int64_t spent : spendable) next.insert(spent + price);
        spendable.swap(next);
    }
    for (int64_t granted : grants)
        if (granted >= 0 && spendable.count(granted - coinChange)) return true;
    return false;
}

}  // namespace Velmora::Sim
