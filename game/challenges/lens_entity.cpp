/*
 * Turns trigger contacts into bets or into the start of the challenge above it in the scene tree.
 * Awake caches that challenge and the collider, and OnTriggerEnter sorts contacts by layer: a
 * token is retired and passed on as a bet, while the player's helper shuts this lens and reports
 * the player. The bet label is written separately, through UpdateBetText.
 */
#include "game/challenges/lens_entity.h"

#include "game/challenges/base_challenge_entity.h"
#include "game/profile/ihyper_casual_preferences_manager.h"
#include "game/runner/token_entity.h"
#include "game/shared/layer_names.h"
#include "platform/di/container.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/ui/text_label.h"
#include "utils/coin_helper.h"

namespace Velmora::Game {

void LensEntity::Describe(Platform::Fields<LensEntity>& f) {
    f.Field("_betTMP", &LensEntity::_betTMP).Field("_index", &LensEntity::_index);
}

void LensEntity::Inject(Platform::Container& container) {
    _preferences = container.TryResolve<IHyperCasualPreferencesManager>();
}

void LensEntity::Awake() {
    _challengeEntity = GetComponentInParent<BaseChallengeEntity>(true);
    // The first collider of our subtree: our own node first, then the children depth first.
    _triggerCollider = GetComponentInChildren<Platform::Collider>(true);
    UpdateBetText(0);
}

void LensEntity::UpdateBetText(int amount) {
    Platform::TextLabel* label = _betTMP.Get();
    if (!label) return;
    if (amount == 0) {
        label->SetText("");
        return;
    }
    // Without a preferences service the multiplier is 1, so the label shows the bare amount; at
    // income 50 a bet of 3 is formatted from 150.
    const int64_t income = _preferences ? _preferences->Income() : 1;
    label->SetText(Utils::CoinHelper::ToCoinString(static_cast<int64_t>(amount) * income));
}

void LensEntity::DisableTriggerCollider() {
    if (Platform::Collider* c = _triggerCollider.Get()) c->SetEnabled(false);
}

void LensEntity::EnableTriggerCollider() {
    if (Platform::Collider* c = _triggerCollider.Get()) c->SetEnabled(true);
}

void LensEntity::OnTriggerEnter(Platform::Collider& other) {
    BaseChallengeEntity* challenge = _challengeEntity.Get();
    if (!challenge) return;  // a lens outside any challenge bets on nothing
    const int layer = other.GetGameObject().Layer();
    if (layer == LayerNames::TOKEN_INT) {
        TokenEntity* token = other.GetComponent<TokenEntity>();
        // The collider may sit on a child of the token, so its ancestors are searched when its own
        // object has no TokenEntity.
        if (!token) token = other.GetComponentInParent<TokenEntity>();
        if (!token) return;
        // Out of play before anyone hears of the bet.
        token->SetAsDestroyed();
        challenge->OnLensTriggeredByToken(*this, *token);
    } else if (layer == LayerNames::PLAYER_TRIGGER_HELPER_INT) {
        // Closed before the challenge is told, so this lens takes no further contacts until
        // something enables it again.
        DisableTriggerCollider();
        challenge->OnLensTriggeredByPlayer(*this);
    }
}

}  // namespace Velmora::Game
