// The soak's rule for coins: a level's coin change is its one claim less what some of its
// upgrades cost; anything else means coins came from or went somewhere the game has no
// rule for.
#include "apps/sim/soak_checks.h"

#include <gtest/gtest.h>

namespace Velmora::Sim {
namespace {

TEST(SoakCoinRule, OnlyTheClaimAndPaidUpgradesExplainACoinChange) {
    const struct {
        int64_t change;
        std::vector<int64_t> grants, prices;
        bool follows;
    } cases[] = {
        {160, {160, 480}, {}, true},                 // the plain claim
        {480, {160, 480}, {}, true},                 // the rewarded claim
        {0, {160, 480}, {}, false},                  // no claim at all
        {161, {160, 480}, {}, false},                // a coin from nowhere
        {-90, {160, 480}, {250}, true},              // claim, then one upgrade paid
        {160, {160, 480}, {250}, true},              // the upgrade got for a video
        {-1090, {160, 480}, {250, 1000}, true},      // both paid
        {-840, {160, 480}, {250, 1000}, true},       // the dearer one paid, the other free
        {-340, {160, 480}, {250, 250}, true},        // two of the same price paid
        {-590, {160, 480}, {250, 250}, false},       // more paid than was bought
        {160, {160, 480}, {-1}, true},               // not for sale: only free
        {161, {160, 480}, {-1}, false},              // and a price of -1 never pays the player
        {-5, {-5}, {}, false},                       // a negative claim is no claim
    };
    for (const auto& c : cases)
        EXPECT_EQ(CoinChangeFollowsTheRules(c.change, c.grants, c.prices), c.follows) << c.change;
}

}  // namespace
}  // namespace Velmora::Sim
