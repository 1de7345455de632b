#pragma once
// The betting machinery every challenge shares: the lenses found under it and the bet on
// each outcome, the outcome with the most bets, the odds tilted by the luck upgrade, the
// mood of a finished bet, the prize laid out as token groups, the emoji and haptic, and
// the bet tutorial hint. Each challenge type plays its own scene and decides its winner,
// then calls FinishChallenge.
//
// Sections: designer fields | betting | odds and mood | prize and emoji | record
#include "core/improved_behaviour.h"
#include "game/challenges/challenge_record.h"
#include "game/shared/challenge_result_type.h"
#include "platform/assets/asset_ref.h"
#include "platform/assets/fields.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"
#include "platform/ui/text_label.h"
#include "utils/serializable_dictionary.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Velmora::Platform {
class Container;
class PrefabInstantiator;
class Random;
class SignalBus;
class TweenSystem;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class IChallengeHost;
class IHyperCasualPreferencesManager;
class ILogManager;
class IAudioManager;
class IVibrationManager;
class LensEntity;
class TokenEntity;
class TokenGroupEntity;

class BaseChallengeEntity : public Core::ImprovedBehaviour {
public:
    using ChallengeResultType = Game::ChallengeResultType;
    // Lens index -> relative weight, in the table's own order.
    using Probabilities = Utils::SerializableDictionary<int32_t, float>;
    using LensList = std::vector<Platform::Ref<LensEntity>>;

    // Groups of at most this many tokens make up a prize, this far apart.
    static constexpr int PrizeGroupSize = 32;
    static constexpr float PrizeGroupSpacing = 5.0f;
    static constexpr float AllocateIconTravelX = 3.25f;
    static constexpr float AllocateIconSeconds = 2.0f;

    // The shared designer fields; a challenge type lists them first in its own Describe.
    template <typename T>
    static void Describe(Platform::Fields<T>& f) {
        f.Field("_prizeHolderTransform", &BaseChallengeEntity::_prizeHolderTransform)
            .Field("_emojiHolderTransform", &BaseChallengeEntity::_emojiHolderTransform)
            .Field("_emojiTextTMP", &BaseChallengeEntity::_emojiTextTMP)
            .Field("_allocateGo", &BaseChallengeEntity::_allocateGo)
            .Field("_allocateIconImage", &BaseChallengeEntity::_allocateIconImage);
    }
    // Services from the container that builds the level (a challenge type that injects more
    // calls this first).
    void Inject(Platform::Container& container);

    // --- what every type provides -------------------------------------------------------
    // Settles the challenge: mood, prize, emoji, the runner's restart.
    virtual void FinishChallenge(int prizeAmount, int winnerIndex) = 0;
    // The factor by which the tokens bet on the winner are paid.
    virtual int32_t GetPrizeMultiplier() const = 0;
    // A new table of the outcomes' weights, in ascending index order; types that read their
    // outcome from the scene return an empty one.
    virtual Probabilities GetProbabilities() const = 0;
    // Betting closed: the type stops or slows the runner and plays its scene.
    virtual void StartChallenge(IChallengeHost& mediator);

    // --- betting -------------------------------------------------------------------------
    // One more token on the lens's outcome; every lens of that outcome shows the new value.
    void IncreaseBet(LensEntity& lensEntity, TokenEntity* tokenEntity);
    void OnLensTriggeredByToken(LensEntity& lensEntity, TokenEntity& tokenEntity);
    void OnLensTriggeredByPlayer(LensEntity& lensEntity);
    void DisableLensEntitiesTriggerColliders();
    void EnableLensEntitiesTriggerColliders();
    void DisableAllocateTutorials();

    bool HasLenses() const { return !_lensEntitiesByLensIndex.empty(); }
    // Lens index -> its lenses, in the order the indices were first met under the challenge.
    const std::vector<std::pair<int32_t, LensList>>& LensEntitiesByLensIndex() const {
        return _lensEntitiesByLensIndex;
    }
    const std::vector<std::pair<int32_t, int32_t>>& AmountsByLensIndex() const { return _amountsByLensIndex; }
    // The tokens bet on `lensIndex`; 0 for an index no lens has.
    int32_t AmountOf(int32_t lensIndex) const;
    // The hint is shown: also marks a tutorial challenge.
    bool IsAllocateTutorialActive() const { return _allocateGo && _allocateGo->ActiveSelf(); }
    IChallengeHost* Mediator() const { return _mediator; }
    Platform::Transform* PrizeHolderTransform() const { return _prizeHolderTransform.Get(); }
    Platform::Transform* EmojiHolderTransform() const { return _emojiHolderTransform.Get(); }
    // The token groups of the prizes laid out so far, in the order they were laid out.
    const std::vector<Platform::Ref<TokenGroupEntity>>& PrizeGroups() const { return _prizeGroups; }

    // --- odds and mood (public for the challenge types' callers and for tests) -----------
    // The outcome with the most bets; among equals the first discovered. Throws when the
    // challenge has no lens.
    int32_t GetMostBetEntityIndex() const;
    // The type's table with the weight of `mostIndex` raised by luck × 0.02 / multiplier of
    // itself; a `mostIndex` the table lacks leaves it as it is.
    Probabilities GetProbabilitiesWithLuck(int32_t mostIndex, int32_t luckLevel) const;
    // All bets × the multiplier.
    int32_t GetTotalPrize() const;
    // The mood of paying `amount` to `winnerIndex` (-1: skip the lucky draw). Also notes the
    // outcome in the record.
    ChallengeResultType GetChallengeResultType(int amount, int winnerIndex);

    // --- record --------------------------------------------------------------------------
    // What this challenge did so far in the level, bets as they stand now.
    ChallengeRecord Record() const;

protected:
    void Awake() override;

    // Lays the prize out under the prize holder: ceil(amount / 32) groups, 5 units apart, only
    // the first one labelled with the whole prize's coin value.
    void PreparePrize(int amount);
    // Brings the prize holder down (or up) to local height 0 over 1 s.
    void GivePrizeWithAnimation();
    // After `delay`, one emoji of the mood under the emoji holder and its haptic; a Lucky
    // result also pops the lucky label at once. The emoji that follows PreparePrize shows
    // the challenge's result and sounds its stinger; earlier ones (a wheel's) do not.
    void PlayEmoji(ChallengeResultType resultType, float delay);
    // For types that settle with winner -1 but know who won.
    void SetRecordedWinner(int32_t winnerIndex) { _record.winnerIndex = winnerIndex; }

    // Services for the types.
    Platform::TweenSystem& Tweens() const;
    Platform::Random& RandomSource() const;
    IHyperCasualPreferencesManager* Preferences() const { return _preferences; }
    int32_t Luck() const;
    int32_t Income() const;
    void Log(const std::string& line) const;
    // "DogRaceChallengeEntity on 'Level/DogRace'" for messages.
    std::string Where() const;

    IChallengeHost* _mediator = nullptr;  // the level controller; its scene outlives the level's objects

private:
    void PlayAllocateTutorialAnimation();
    void PlayLuckyLabel();
    int FindLensSlot(int32_t lensIndex) const;

    Platform::Ref<Platform::Transform> _prizeHolderTransform;
    Platform::Ref<Platform::Transform> _emojiHolderTransform;
    Platform::Ref<Platform::TextLabel> _emojiTextTMP;
    Platform::Ref<Platform::GameObject> _allocateGo;
    Platform::Ref<Platform::Transform> _allocateIconImage;

    std::vector<std::pair<int32_t, LensList>> _lensEntitiesByLensIndex;
    std::vector<std::pair<int32_t, int32_t>> _amountsByLensIndex;
    std::vector<Platform::Ref<TokenGroupEntity>> _prizeGroups;
    ChallengeRecord _record;

    // Services of the containers that build the level; they outlive it.
    Platform::SignalBus* _signalBus = nullptr;
    Platform::TweenSystem* _tweens = nullptr;
    Platform::Random* _random = nullptr;
    Platform::PrefabInstantiator* _prefabs = nullptr;
    IHyperCasualPreferencesManager* _preferences = nullptr;
    IVibrationManager* _vibration = nullptr;
    IAudioManager* _audio = nullptr;  // the result's stinger
    bool _resultPending = false;      // PreparePrize ran: the next emoji is the result's
    const std::vector<Platform::AssetRef>* _tokenPrefabs = nullptr;
    const Platform::AssetRef* _tokenGroupPrefab = nullptr;
    const Utils::SerializableDictionary<ChallengeResultType, std::vector<Platform::AssetRef>>* _emojiPrefabs = nullptr;
    std::vector<ILogManager*> _logManagers;
};

}  // namespace Velmora::Game
