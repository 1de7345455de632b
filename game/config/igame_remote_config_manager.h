#pragma once
// The tunable values the game reads: built-in defaults until the publisher's SDK is
// ready, the remote values from then on. Lists and tables handed out are the stored
// ones: callers copy before changing them.
#include <cstdint>
#include <vector>

#include "game/config/slot_machine_json_model.h"

namespace Velmora::Game {

class IGameRemoteConfigManager {
public:
    virtual ~IGameRemoteConfigManager() = default;

    // Price of the next purchase for the current upgrade level (1 for the first purchase);
    // −1 when there are no prices for that upgrade.
    virtual int64_t GetLuckUpgradePrice(int32_t currentUpgradeLevel) const = 0;
    virtual int64_t GetTokenUpgradePrice(int32_t currentUpgradeLevel) const = 0;
    virtual int64_t GetIncomeUpgradePrice(int32_t currentUpgradeLevel) const = 0;

    virtual int32_t GetInterstitialInterval() const = 0;
    virtual int32_t GetInterstitialStartShowingFromLevel() const = 0;
    virtual float PlayerSpeed() const = 0;
    virtual int32_t LevelReportRewardedMultiplier() const = 0;
    virtual const std::vector<int32_t>& LevelOrderNormalLevels() const = 0;
    virtual const std::vector<int32_t>& LevelOrderRecurringLevels() const = 0;
    virtual int32_t LevelsPerWorld() const = 0;
    virtual const std::vector<int32_t>& RecurringWorlds() const = 0;
    virtual const SlotMachineJSONModel::ProbabilityTable& SlotMachineProbability() const = 0;
    virtual const SlotMachineJSONModel::MultiplierTable& SlotMachineMultiplier() const = 0;
    virtual bool UseLuckUpgradeOnSlotMachine() const = 0;
    virtual float ChallengeOfferProgressionPercentage() const = 0;
    virtual const std::vector<int32_t>& ChallengeOfferOrder() const = 0;
    virtual float ChallengeOfferButtonInterval() const = 0;
    virtual bool ShowChallengeOffers() const = 0;
};

}  // namespace Velmora::Game
