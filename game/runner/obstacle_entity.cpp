/*
 * Turns a trigger contact into an ObstacleTriggeredSignal on the bus and leaves the chain itself
 * untouched. On waking it gathers the tween animations of its subtree, which stay idle until
 * StartAnimations is called; a call before Awake would find an empty list.
 */
#include "game/runner/obstacle_entity.h"

#include "game/runner/token_entity.h"
#include "game/runner/tween_animation.h"
#include "game/shared/game_scene_signals.h"
#include "game/shared/layer_names.h"
#include "platform/di/container.h"
#include "platform/di/signal_bus.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"

namespace Velmora::Game {

void ObstacleEntity::Inject(Platform::Container& container) { _signalBus = &container.Resolve<Platform::SignalBus>(); }

void ObstacleEntity::Awake() {
    ImprovedBehaviour::Awake();
    std::vector<TweenAnimation*> animations;
    // The true also takes in inactive children.
    GetComponentsInChildren(animations, true);
    _animations.assign(animations.begin(), animations.end());
}

void ObstacleEntity::StartAnimations() {
    // An animation destroyed since Awake reads as null and is passed over.
    for (const auto& animation : _animations)
        if (animation) animation->Play();
}

void ObstacleEntity::OnTriggerEnter(Platform::Collider& other) {
    if (other.GetGameObject().Layer() != LayerNames::TOKEN_INT) return;
    // Only a chain token breaks the chain; anything else on that layer is not ours to break.
    TokenEntity* token = other.GetComponent<TokenEntity>();
    if (!token || token->CurrentState() != TokenEntity::State::InPlayer) return;
    _signalBus->Fire(ObstacleTriggeredSignal(token));
}

}  // namespace Velmora::Game
