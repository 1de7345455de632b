#include "game/finish/finish_trigger_entity.h"

#include <stdexcept>
#include <string>

#include "game/finish/finish_block_entity.h"
#include "game/flow/layer_names.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"

// The chain's token is the runner's component. A build without the runner has no
// tokens at all, so nothing on the Token layer can be one.
#if __has_include("game/runner/token_entity.h")
#include "game/runner/token_entity.h"
#define VELMORA_FINISH_KNOWS_TOKENS 1
#endif

namespace Velmora::Game {

namespace {

std::string PathOf(const Platform::GameObject& object) {
    std::string path;
    for (const Platform::GameObject* o = &object; o; o = o->ParentObject())
        path = o->Name() + (path.empty() ? "" : "/" + path);
    return path;
}

TokenEntity* TokenOf([[maybe_unused]] Platform::Collider& other) {
#ifdef VELMORA_FINISH_KNOWS_TOKENS
    return other.GetGameObject().GetComponent<TokenEntity>();
#else
    return nullptr;
#endif
}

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
    const int layer = other.GetGameObject().Layer();
    if (layer == LayerNames::PLAYER_TRIGGER_HELPER_INT) {
        _collider->SetEnabled(false);
        _finishBlockEntity->OnFinishTriggeredByPlayer().Invoke();
    } else if (layer == LayerNames::TOKEN_INT) {
        if (TokenEntity* token = TokenOf(other)) _finishBlockEntity->OnFinishTriggeredByToken().Invoke(token);
    }
}

}  // namespace Velmora::Game
