/*
 * Collects the animators under a runner once, in Awake, and later fires the same trigger on each
 * one still alive; animators added after Awake are not reached.
 */
#include "game/challenges/race_runner_entity.h"

#include "platform/animation/animator.h"
#include "platform/scene/game_object.h"

namespace Velmora::Game {

void RaceRunnerEntity::Awake() {
    ImprovedBehaviour::Awake();
    std::vector<Platform::Animator*> animators;
    GetComponentsInChildren(animators, true);
    _animators.assign(animators.begin(), animators.end());
}

void RaceRunnerEntity::TriggerAnimation(std::string_view triggerName) {
    for (const auto& animator : _animators)
        if (animator) animator->SetTrigger(triggerName);
}

}  // namespace Velmora::Game
