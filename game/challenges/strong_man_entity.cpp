#include "game/challenges/strong_man_entity.h"

#include "platform/animation/animator.h"
#include "platform/scene/game_object.h"

namespace Velmora::Game {

void StrongManEntity::Awake() { manAnimator = GetComponent<Platform::Animator>(); }

void StrongManEntity::SetAnimation(int type) {
    // A man without an animator still pulls; he just keeps his pose.
    if (manAnimator) manAnimator->SetInteger(StateParameter, type);
}

}  // namespace Velmora::Game
