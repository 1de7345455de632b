/*
 * Keeps the running bets of one challenge and turns its outcome into a prize, a mood and feedback.
 * Awake collects the lenses under the node and groups them by outcome index into two parallel
 * lists, one of lenses and one of amounts, which betting, odds and prize totals then read. A
 * derived type picks the winner and settles through the helpers here: the mood is computed from
 * bets and payout, PreparePrize lays the tokens out, GivePrizeWithAnimation moves them into place
 * and PlayEmoji shows the mood. PreparePrize has to run before the result's PlayEmoji, because it
 * sets the flag that makes that emoji sound the stinger. The record fills up along the way and is
 * handed out as a copy.
 */
#include "game/challenges/base_challenge_entity.h"

#include "game/audio/iaudio_manager.h"

#include "game/challenges/lens_entity.h"
#include "game/profile/ihyper_casual_preferences_manager.h"
#include "game/runner/feedback_effects_entity.h"
#include "game/runner/token_entity.h"
#include "game/runner/token_group_entity.h"
#include "game/shared/game_scene_signals.h"
#include "game/shared/ivibration_manager.h"
#include "game/telemetry/ilog_manager.h"
#include "game/telemetry/ilog_manager_extension.h"
#include "platform/app/random.h"
#include "platform/di/container.h"
#include "platform/di/prefab_instantiator.h"
#include "platform/di/signal_bus.h"
#include "platform/di/type_name.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_system.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/text_label.h"
#include "utils/random_helper.h"

#include <algorithm>
#include <utility>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <typeinfo>

namespace Velmora::Game {

using Platform::Ease;
using Platform::Vector3;

namespace {
using EmojiTable = Utils::SerializableDictionary<ChallengeResultType, std::vector<Platform::AssetRef>>;
}

// ---------------------------------------------------------------------------------------
// Creation and services

void BaseChallengeEntity::Inject(Platform::Container& container) {
    // These pointers may stay null when the container lacks the service. Some users then do
    // nothing or fall back to a default, while Tweens(), RandomSource() and PreparePrize throw.
    // Injection has to come before Awake, or the tutorial hint is silently left unanimated.
    _signalBus = container.TryResolve<Platform::SignalBus>();
    _tweens = container.TryResolve<Platform::TweenSystem>();
    _random = container.TryResolve<Platform::Random>();
    _prefabs = container.TryResolve<Platform::PrefabInstantiator>();
    _preferences = container.TryResolve<IHyperCasualPreferencesManager>();
    _vibration = container.TryResolve<IVibrationManager>();
    _audio = container.TryResolve<IAudioManager>();
    _tokenPrefabs = container.TryResolve<std::vector<Platform::AssetRef>>("TokenPrefabs");
    _tokenGroupPrefab = container.TryResolve<Platform::AssetRef>("TokenGroupPrefab");
    _emojiPrefabs = container.TryResolve<EmojiTable>("EmojiPrefabs");
    _logManagers = container.ResolveAll<ILogManager>();
}

void BaseChallengeEntity::Awake() {
    ImprovedBehaviour::Awake();
    // typeid on the object itself yields the derived challenge's type, not this base class.
    _record.type = Platform::ShortTypeName(typeid(*this));

    // Depth first from our own node. The subtree may still be switching on while we wake,
    // so "active" is read from the objects' own flags up to us.
    std::vector<LensEntity*> lenses;
    GetComponentsInChildren(lenses, true);
    // A lens counts only if it is enabled and no object from it up to, but not including, this
    // node is switched off. Our own flag and those above are ignored. A lens left out here gets no
    // slot, so later bets on it are dropped.
    std::erase_if(lenses, [this](LensEntity* lens) {
        if (!lens->Enabled()) return true;
        for (const Platform::Transform* t = &lens->GetTransform(); t && t != &GetTransform(); t = t->Parent())
            if (!t->GetGameObject().ActiveSelf()) return true;
        return false;
    });
    // Both lists grow together, so one slot number addresses the same outcome in each; adding to
    // or reordering only one would credit bets to the wrong outcome. Lenses with indices 2, 0, 2
    // give slot 0 for index 2 with two lenses, and slot 1 for index 0 with one.
    for (LensEntity* lens : lenses) {
        int slot = FindLensSlot(lens->Index());
        if (slot < 0) {
            _lensEntitiesByLensIndex.emplace_back(lens->Index(), LensList{});
            _amountsByLensIndex.emplace_back(lens->Index(), 0);
            slot = static_cast<int>(_lensEntitiesByLensIndex.size()) - 1;
        }
        _lensEntitiesByLensIndex[static_cast<size_t>(slot)].second.emplace_back(lens);
        _amountsByLensIndex[static_cast<size_t>(slot)].second = 0;
    }
    // Only logged here, so the level still loads; GetMostBetEntityIndex throws if it is asked
    // about such a challenge.
    if (lenses.empty()) Log(Where() + " has no lens: nobody can bet on it and it never starts");

    PlayAllocateTutorialAnimation();
    // The label stays hidden until PlayLuckyLabel switches it on.
    if (Platform::TextLabel* label = _emojiTextTMP.Get()) label->GetGameObject().SetActive(false);
}

Platform::TweenSystem& BaseChallengeEntity::Tweens() const {
    if (!_tweens) throw std::logic_error(Where() + " was not injected (no TweenSystem)");
    return *_tweens;
}

Platform::Random& BaseChallengeEntity::RandomSource() const {
    if (!_random) throw std::logic_error(Where() + " was not injected (no Random)");
    return *_random;
}

// Without preferences both upgrades count as level 1, which adds nothing to the lucky draw and
// pays one coin per token.
int32_t BaseChallengeEntity::Luck() const { return _preferences ? _preferences->Luck() : 1; }
int32_t BaseChallengeEntity::Income() const { return _preferences ? _preferences->Income() : 1; }

void BaseChallengeEntity::Log(const std::string& line) const { ILogManagerExtension::Log(_logManagers, line); }

std::string BaseChallengeEntity::Where() const {
    std::string path = GetGameObject().Name();
    for (const Platform::Transform* t = GetTransform().Parent(); t; t = t->Parent())
        path = t->GetGameObject().Name() + "/" + path;
    return Platform::ShortTypeName(typeid(*this)) + " on '" + path + "'";
}

void BaseChallengeEntity::StartChallenge(IChallengeHost& mediator) { _mediator = &mediator; }

// ---------------------------------------------------------------------------------------
// Betting

int BaseChallengeEntity::FindLensSlot(int32_t lensIndex) const {
    // The result is a position in the lists, not a lens index, and it is valid for both of them.
    for (size_t i = 0; i < _lensEntitiesByLensIndex.size(); ++i)
        if (_lensEntitiesByLensIndex[i].first == lensIndex) return static_cast<int>(i);
    return -1;
}

int32_t BaseChallengeEntity::AmountOf(int32_t lensIndex) const {
    const int slot = FindLensSlot(lensIndex);
    return slot < 0 ? 0 : _amountsByLensIndex[static_cast<size_t>(slot)].second;
}

void BaseChallengeEntity::IncreaseBet(LensEntity& lensEntity, TokenEntity* /*tokenEntity*/) {
    const int slot = FindLensSlot(lensEntity.Index());
    // A lens that Awake did not collect has no slot; its bet is ignored rather than opening a new
    // outcome.
    if (slot < 0) return;
    const int32_t amount = ++_amountsByLensIndex[static_cast<size_t>(slot)].second;
    for (const auto& lens : _lensEntitiesByLensIndex[static_cast<size_t>(slot)].second)
        if (lens) lens->UpdateBetText(amount);
}

// Leaves the bet count alone and only announces the hit; the count rises through IncreaseBet.
void BaseChallengeEntity::OnLensTriggeredByToken(LensEntity& lensEntity, TokenEntity& tokenEntity) {
    if (_signalBus) _signalBus->Fire(LensTriggeredByTokenSignal(this, &lensEntity, &tokenEntity));
}

void BaseChallengeEntity::OnLensTriggeredByPlayer(LensEntity& lensEntity) {
    // Set before the signal goes out, so a listener that reads the record already sees the
    // challenge as started.
    _record.started = true;
    if (_signalBus) _signalBus->Fire(LensTriggeredByPlayerSignal(this, &lensEntity));
}

void BaseChallengeEntity::DisableLensEntitiesTriggerColliders() {
    for (const auto& [index, lenses] : _lensEntitiesByLensIndex)
        for (const auto& lens : lenses)
            if (lens) lens->DisableTriggerCollider();
}

void BaseChallengeEntity::EnableLensEntitiesTriggerColliders() {
    for (const auto& [index, lenses] : _lensEntitiesByLensIndex)
        for (const auto& lens : lenses)
            if (lens) lens->EnableTriggerCollider();
}

void BaseChallengeEntity::DisableAllocateTutorials() {
    if (Platform::GameObject* go = _allocateGo.Get()) go->SetActive(false);
}

void BaseChallengeEntity::PlayAllocateTutorialAnimation() {
    Platform::Transform* icon = _allocateIconImage.Get();
    // Tests _tweens directly instead of calling Tweens(), which would throw from Awake on a
    // challenge that was not injected.
    if (!icon || !_tweens) return;
    _tweens->MoveLocalX(*icon, AllocateIconTravelX, AllocateIconSeconds)
        .SetEase(Ease::Linear)
        .SetLoops(-1, Platform::LoopType::Yoyo)
        .SetTarget(this);
}

// ---------------------------------------------------------------------------------------
// Odds and mood

int32_t BaseChallengeEntity::GetMostBetEntityIndex() const {
    if (_lensEntitiesByLensIndex.empty())
        throw std::logic_error(Where() + " has no lens, so no outcome has the most bets");
    // Stable: equal bets keep their discovery order.
    std::vector<std::pair<int32_t, int32_t>> byAmount = _amountsByLensIndex;
    // Sorts a copy, since reordering the member would break its slot match with the lens list.
    // Bets of 5 on index 2, 7 on index 0 and 7 on index 1, met in that order, give index 0. With
    // no bets at all the first outcome met is returned.
    std::stable_sort(byAmount.begin(), byAmount.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return byAmount.front().first;
}

BaseChallengeEntity::Probabilities BaseChallengeEntity::GetProbabilitiesWithLuck(int32_t mostIndex,
                                                                                 int32_t luckLevel) const {
    Probabilities result;
    bool found = false;
    const float multiplier = static_cast<float>(GetPrizeMultiplier());
    for (const auto& pair : GetProbabilities()) {
        float w = pair.Value();
        if (pair.Key() == mostIndex && !found) {
            // Weight 0.5 at luck 5 with multiplier 2 becomes 0.5 + 0.5 × (5 × 0.02 / 2) = 0.525.
            // The other weights are not lowered to match, so the table's sum grows and its values
            // must be read as relative weights.
            w = w + w * (static_cast<float>(luckLevel) * 0.02f / multiplier);
            found = true;
        }
        result.Add(pair.Key(), w);
    }
    if (!found) Log(Where() + ": outcome " + std::to_string(mostIndex) + " is not in its odds table; no luck tilt");
    return result;
}

int32_t BaseChallengeEntity::GetTotalPrize() const {
    // Summed and multiplied in 64 bits, then clamped, so a huge bet stops at the 32-bit limit
    // instead of wrapping. Bets on losing outcomes count too: 3 and 5 tokens at multiplier 2 give
    // 16.
    int64_t total = 0;
    for (const auto& [index, amount] : _amountsByLensIndex) total += amount;
    total *= GetPrizeMultiplier();
    return static_cast<int32_t>(std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

BaseChallengeEntity::ChallengeResultType BaseChallengeEntity::GetChallengeResultType(int amount, int winnerIndex) {
    std::optional<ChallengeResultType> result;
    // HasLenses() is tested first because GetMostBetEntityIndex() throws without lenses. The
    // random source is drawn from only when the winner is also the most backed outcome.
    if (winnerIndex != -1 && HasLenses() && winnerIndex == GetMostBetEntityIndex()) {
        Utils::SerializableDictionary<int32_t, float> lucky;
        // The two values are weights against each other: luck 1 gives 0.3 to 0.7, a 30% chance,
        // while luck 11 gives 0.35 to 0.7, one in three.
        lucky.Add(0, 0.3f + static_cast<float>(Luck() - 1) * 0.005f);
        lucky.Add(1, 0.7f);
        if (Utils::RandomHelper::GetRandomItemFromProbabilities(lucky, RandomSource()) == 0)
            result = ChallengeResultType::Lucky;
    }
    if (!result) {
        const float total = static_cast<float>(GetTotalPrize());
        const float a = static_cast<float>(amount);
        // For a total of 16, a payout up to 4 is Sad, 12 or more is Happy and 5 to 11 is Normal.
        // Sad is tested first, so a total of 0 with a payout of 0 is Sad although it also meets
        // the Happy test.
        if (total * 0.25f >= a)
            result = ChallengeResultType::Sad;
        else if (a >= total * 0.75f)
            result = ChallengeResultType::Happy;
        else
            result = ChallengeResultType::Normal;
    }
    _record.finished = true;
    // Winner -1 leaves the recorded winner untouched, so one noted through SetRecordedWinner
    // survives.
    if (winnerIndex != -1) _record.winnerIndex = winnerIndex;
    _record.prizeTokens = std::max(amount, 0);
    _record.mood = result;
    return *result;
}

// ---------------------------------------------------------------------------------------
// Prize and emoji

void BaseChallengeEntity::PreparePrize(int amount) {
    // Set before the early returns below, so a challenge that pays nothing still sounds its
    // stinger with the next emoji.
    _resultPending = true;
    // 0.03125 is 1/32, the inverse of PrizeGroupSize, and has to change with it. 70 tokens give
    // ceil(2.1875) = 3 groups, filled with 32, 32 and 6. Zero or a negative amount gives no group.
    const int groups = static_cast<int>(std::ceil(static_cast<double>(amount) * 0.03125));
    _record.prizeTokens = std::max(amount, 0);
    if (groups <= 0) return;
    Platform::Transform* holder = _prizeHolderTransform.Get();
    if (!holder) {
        Log(Where() + ": field _prizeHolderTransform is not set; the prize of " + std::to_string(amount) +
            " tokens is not laid out");
        return;
    }
    if (!_prefabs || !_tokenGroupPrefab || !_tokenPrefabs || _tokenGroupPrefab->Path().empty())
        throw std::logic_error(Where() + " cannot lay out a prize: no token group template or token templates");
    int remaining = amount;
    for (int k = 0; k < groups; ++k) {
        Platform::GameObject& go = _prefabs->Instantiate(_tokenGroupPrefab->Path(), *holder);
        go.GetTransform().SetLocalPosition({0, 0, PrizeGroupSpacing * static_cast<float>(k)});
        TokenGroupEntity* group = go.GetComponent<TokenGroupEntity>();
        if (!group) {
            // Removes the instance just made before throwing, so no stray object stays under the
            // holder.
            Platform::Object::DestroyImmediate(&go);
            throw std::logic_error("Token group template '" + _tokenGroupPrefab->Path() +
                                   "' has no TokenGroupEntity on its root");
        }
        group->Generate(*_tokenPrefabs, std::min(remaining, PrizeGroupSize));
        _prizeGroups.emplace_back(group);
        // The first label carries the coins of the whole prize, not of its own 32 tokens; the
        // product is widened first so that it cannot overflow 32 bits.
        if (k == 0)
            group->UpdateValueText(static_cast<int64_t>(Income()) * amount);
        else
            group->DisableValueText();
        remaining -= PrizeGroupSize;
    }
}

void BaseChallengeEntity::GivePrizeWithAnimation() {
    Platform::Transform* holder = _prizeHolderTransform.Get();
    if (!holder) return;
    // The holder may be gone by the time the move ends, so the callback checks this reference
    // before reading its position.
    const Platform::Ref<Platform::Transform> landed(holder);
    Tweens().MoveLocalY(*holder, 0.0f, 1.0f).SetEase(Ease::OutBack).SetTarget(this).OnComplete([this, landed] {
        // The prize answers its landing with a burst where it came down.
        if (auto* effects = System().FindObjectOfType<FeedbackEffectsEntity>(); effects && landed)
            effects->PlayPrizeLanding(landed->Position());
    });
}

void BaseChallengeEntity::PlayEmoji(ChallengeResultType resultType, float delay) {
    const Platform::Ref<BaseChallengeEntity> self(this);
    // Taken and cleared now rather than when the delay ends. Otherwise a PreparePrize during the
    // wait would turn an earlier emoji into the result's, and two pending emojis could compete for
    // the flag.
    const bool result = std::exchange(_resultPending, false);
    Tweens().DelayedCall(
        delay,
        [self, resultType, result] {
            // The challenge may be destroyed during the delay; nothing below may touch it before
            // this check.
            if (!self) return;
            BaseChallengeEntity& me = *self;
            const std::vector<Platform::AssetRef> templates =
                me._emojiPrefabs ? me._emojiPrefabs->GetValue(resultType) : std::vector<Platform::AssetRef>{};
            Platform::Transform* holder = me._emojiHolderTransform.Get();
            if (templates.empty()) {
                // A missing template costs only the picture: the haptic and the stinger below
                // still play.
                me.Log(me.Where() + ": no emoji template for the mood " + ChallengeResultTypeName(resultType) +
                       "; none is shown");
            } else if (holder && me._prefabs) {
                // Never the last of several: the draw's upper bound is exclusive.
                const int index = me.RandomSource().Range(0, static_cast<int>(templates.size()) - 1);
                me._prefabs->Instantiate(templates[static_cast<size_t>(index)].Path(), *holder);
            }
            if (me._vibration) {
                switch (resultType) {
                    case ChallengeResultType::Happy:
                        me._vibration->Notification(IVibrationManager::NotificationType::Success);
                        break;
                    case ChallengeResultType::Normal:
                        me._vibration->Notification(IVibrationManager::NotificationType::Warning);
                        break;
                    case ChallengeResultType::Sad:
                        me._vibration->Notification(IVibrationManager::NotificationType::Error);
                        break;
                    // Lucky has no haptic of its own here, though its stinger can still play
                    // below.
                    case ChallengeResultType::Lucky:
                        break;
                }
            }
            if (result && me._audio) me._audio->PlayChallengeResult(resultType);
        },
        Platform::Ref<Platform::Object>(this));
    // Outside the delayed call, so the label pops at once while the emoji waits for its delay.
    if (resultType == ChallengeResultType::Lucky) PlayLuckyLabel();
}

void BaseChallengeEntity::PlayLuckyLabel() {
    Platform::TextLabel* label = _emojiTextTMP.Get();
    if (!label) return;
    Platform::TweenSystem& tweens = Tweens();
    const Platform::Ref<Platform::TextLabel> labelRef(label);
    Platform::Transform& t = label->GetTransform();
    // The returned tween outlives this function, so its getter and setter hold the label reference
    // by value and check it on use. The tween system is captured by reference only because the
    // helper itself is called within this function.
    const auto alphaTo = [&tweens, labelRef](float alpha, float duration) {
        return tweens
            .To([labelRef] { return labelRef ? labelRef->Alpha() : 0.0f; },
                [labelRef](float a) {
                    if (labelRef) labelRef->SetAlpha(a);
                },
                alpha, duration, labelRef)
            .SetEase(Ease::Linear);
    };
    // Set up at once rather than on the sequence's first update, so the label never shows a frame
    // at its old scale.
    t.SetLocalScale({0, 0, 0});
    label->SetAlpha(0.25f);
    label->GetGameObject().SetActive(true);
    // Joined fades run alongside the scale appended just before them: 0.25 s in, 0.6 s held, 0.25
    // s out, about 1.1 s in total. The last step switches the label off again, since shrinking it
    // to zero leaves it active.
    tweens.Sequence(this)
        .Append(tweens.Scale(t, Vector3{1, 1, 1}, 0.25f).SetEase(Ease::OutBack))
        .Join(alphaTo(1.0f, 0.25f))
        .AppendInterval(0.6f)
        .Append(tweens.Scale(t, Vector3{0, 0, 0}, 0.25f).SetEase(Ease::Linear))
        .Join(alphaTo(0.25f, 0.25f))
        .AppendCallback([labelRef] {
            if (labelRef) labelRef->GetGameObject().SetActive(false);
        });
}

// ---------------------------------------------------------------------------------------
// Record

ChallengeRecord BaseChallengeEntity::Record() const {
    ChallengeRecord record = _record;
    // Covers a record asked for before Awake has filled in the type.
    if (record.type.empty()) record.type = Platform::ShortTypeName(typeid(*this));
    // The stored record's own bets are not updated while betting; they are copied from the live
    // amounts here, so a caller has to ask again to see later bets.
    record.betsByLens = _amountsByLensIndex;
    return record;
}

}  // namespace Velmora::Game
