/*
 * Takes a board out of play in two passes over its children, first the rigid bodies and then the
 * colliders.
 */
#include "game/challenges/chance_board.h"

#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace Velmora::Game {

void TurnBoardIntoScenery(Platform::Transform& board) {
    std::vector<Platform::Rigidbody*> bodies;
    board.GetComponentsInChildren(bodies, true);
    // Kinematic bodies follow their transform, which follows the sinking board.
    for (Platform::Rigidbody* body : bodies) body->SetIsKinematic(true);
    std::vector<Platform::Collider*> colliders;
    board.GetComponentsInChildren(colliders, true);
    // Triggers stay enabled because they do not block a body; only the solids would stop the
    // runner.
    for (Platform::Collider* collider : colliders)
        if (!collider->IsTrigger()) collider->SetEnabled(false);
}

}  // namespace Velmora::Game
