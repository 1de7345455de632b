/*
 * Sorts the colliders that enter the finish volume by layer and passes them on as events of the
 * slot machine that Awake looked up. Objects on other layers are ignored. Awake throws if the
 * machine or the collider is missing, which lets OnTriggerEnter use the collider without a check.
 */
#include "game/finish/finish_trigger_entity.h"

#include <stdexcept>
#include <string>

#include "game/finish/finish_block_entity.h"
#include "game/runner/token_entity.h"
#include "game/shared/layer_names.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"

namespace Velmora::Game {

namespace {

std::string PathOf(const Platform::GameObject& object) {
    std::string path;
    for (const Platform::GameObject* o = &object; o; o = o->ParentObject())
        path = o->Name() + (path.empty() ? "" : "/" + path);
    return path;
}

TokenEntity* TokenOf(Platform::Collider& other) { return other.GetGameObject().GetComponent<TokenEntity>(); }

}  // namespace

void FinishTriggerEntity::Awake() {
    _finishBlockEntity = GetGameObject().GetComponentInParent<FinishBlockEntity>(true);
    _collider = GetGameObject().GetComponent<Platform::Collider>();
    if (!_finishBlockEntity)
        throw std::logic_error("FinishTriggerEntity on '" + PathOf(GetGameObject()) +
                               "' has no FinishBlockEntity on its object or above it");
    if (!_collider)
        throw std::logic_error("FinishTriggerEntity on '" + PathOf(GetGameObject()) +
                               "' has no collider on its own object");
}

void FinishTriggerEntity::OnTriggerEnter(Platform::Collider& other) {
    // A finish whose machine is gone has no one to tell.
    FinishBlockEntity* block = _finishBlockEntity.Get();
    if (!block) return;
    const int layer = other.GetGameObject().Layer();
    if (layer == LayerNames::PLAYER_TRIGGER_HELPER_INT) {
        // Switched off before the event is raised, so handlers already find the trigger closed,
        // even if one of them throws.
        _collider->SetEnabled(false);
        block->OnFinishTriggeredByPlayer().Invoke();
    } else if (layer == LayerNames::TOKEN_INT) {
        // An object on the token layer that carries no TokenEntity is skipped, so handlers do not
        // receive null.
        if (TokenEntity* token = TokenOf(other)) block->OnFinishTriggeredByToken().Invoke(token);
    }
}

}  // namespace Velmora::Game
