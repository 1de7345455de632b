#pragma once
// The profile as the game sees it. Every operation that changes something stores the
// whole profile at once; readers never store. The lists handed out are the stored ones:
// callers only read them.
#include <cstdint>
#include <vector>

#include "game/shared/upgrade_item.h"

namespace Velmora::Game {

class IHyperCasualPreferencesManager {
public:
    virtual ~IHyperCasualPreferencesManager() = default;

    virtual int32_t LevelIndex() const = 0;
    virtual void SetLevelIndex(int32_t value) = 0;  // clamped to 0 and up

    virtual int64_t Coins() const = 0;
    virtual void IncreaseCoins(int64_t coins) = 0;  // spending passes a negative amount
    virtual void SetCoins(int64_t coins) = 0;

    virtual int32_t Luck() const = 0;
    virtual void UpgradeLuck(int32_t amount) = 0;
    virtual void SetLuck(int32_t amount) = 0;
    virtual int32_t Token() const = 0;
    virtual void UpgradeToken(int32_t amount) = 0;
    virtual void SetToken(int32_t amount) = 0;
    virtual int32_t Income() const = 0;
    virtual void UpgradeIncome(int32_t amount) = 0;
    virtual void SetIncome(int32_t amount) = 0;

    virtual int64_t ReviewPopupTime() const = 0;
    virtual void UpdateReviewPopupTime(int64_t time) = 0;
    virtual int32_t ReviewPopupRepetition() const = 0;
    virtual void IncreaseReviewPopupRepetition() = 0;

    virtual int64_t LastAdTime() const = 0;
    virtual void UpdateLastAdTime(int64_t time) = 0;

    virtual UpgradeItem LastUpgradeItem() const = 0;
    virtual void UpdateLastUpgradeItem(UpgradeItem item) = 0;

    virtual bool IsChallengeOfferUnlocked(int32_t id) const = 0;
    virtual void UnlockChallengeOffer(int32_t id) = 0;  // stores only when it appends
    virtual const std::vector<int32_t>& UnlockedChallengeOffers() const = 0;
    virtual bool IsChallengeOfferSkipped(int32_t id) const = 0;
    virtual void SkipChallengeOffer(int32_t id) = 0;  // stores only when it appends
    virtual void CleanSkippedChallengeOffer() = 0;
    virtual const std::vector<int32_t>& SkippedChallengeOffers() const = 0;

    virtual float ChallengeOfferProgressionRatio() const = 0;
    virtual void IncreaseChallengeOfferProgressionRatio(float amount) = 0;  // stays within 0..1
    virtual void ResetChallengeOfferProgressionRatio() = 0;

    virtual const std::vector<int32_t>& WaitingLevelList() const = 0;
    virtual void AddLevelIntoWaitingLevelList(int32_t levelId) = 0;
    virtual void RemoveFirstFromWaitingLevelList() = 0;  // an empty list stays as it is
    virtual const std::vector<int32_t>& AddedLevelList() const = 0;
    virtual void AddLevelIntoAddedLevelList(int32_t levelId) = 0;
};

}  // namespace Velmora::Game
