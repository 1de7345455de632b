#include "game/bots/greedy_bot.h"

#include "game/flow/game_scene.h"
#include "game/flow/game_scene_mediator.h"
#include "game/flow/game_values.h"
#include "game/runner/obstacle_entity.h"
#include "game/runner/player_entity.h"
#include "game/runner/token_entity.h"
#include "game/runner/token_group_entity.h"
#include "platform/input/finger_input.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_system.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Game {

namespace {
constexpr int FingerId = 1;
// One screen unit of finger movement moves the runner this far (multiplier 4 × 0.01).
constexpr float UnitsPerPixel = GameValues::HorizontalFingerMultiplier * PlayerEntity::HorizontalMoveScale;
constexpr float MaxPixelsPerFrame = GameValues::MaxHorizontalFingerDelta / GameValues::HorizontalFingerMultiplier;
}  // namespace

float GreedyBot::ChooseTargetX(GameSceneMediator& mediator) {
    PlayerEntity* player = mediator.Scene().PlayerEntity();
    if (!player) return 0;
    const Platform::Vector3 p = player->GetTransform().Position();
    Platform::SceneSystem& scenes = player->System();

    float bestZ = LookAhead;
    float target = p.x;
    std::vector<TokenEntity*> tokens;
    scenes.FindObjectsOfType(tokens);
    for (TokenEntity* t : tokens) {
        if (t->CurrentState() != TokenEntity::State::Free) continue;
        const Platform::Vector3 q = t->GetTransform().Position();
        if (q.z > p.z && q.z - p.z < bestZ) {
            bestZ = q.z - p.z;
            target = q.x;
        }
    }
    std::vector<TokenGroupEntity*> groups;
    scenes.FindObjectsOfType(groups);
    for (TokenGroupEntity* g : groups) {
        const auto* collider = g->GetComponent<Platform::Collider>();
        if (collider && !collider->Enabled()) continue;
        const Platform::Vector3 q = g->GetTransform().Position();
        // A group is worth more than a single token: prefer it unless much farther.
        if (q.z > p.z && q.z - p.z < bestZ + 6.0f) {
            bestZ = q.z - p.z;
            target = q.x;
        }
    }
    std::vector<ObstacleEntity*> obstacles;
    scenes.FindObjectsOfType(obstacles);
    for (ObstacleEntity* o : obstacles) {
        const Platform::Vector3 q = o->GetTransform().Position();
        if (q.z > p.z && q.z - p.z < ObstacleAhead && std::fabs(q.x - target) < ObstacleWidth)
            target = q.x + (q.x > 0 ? -ObstacleWidth * 2 : ObstacleWidth * 2);
    }
    return std::clamp(target, GameValues::PlatformMinMax.x, GameValues::PlatformMinMax.y);
}

void GreedyBot::Frame(GameSceneMediator* mediator, Platform::FingerInput& input) {
    if (!mediator) return;
    switch (mediator->Stage()) {
        case GameStage::Idle:
            if (!_down) {
                _finger = {270, 600};
                input.TouchBegan(FingerId, _finger);
                _down = true;
            }
            break;
        case GameStage::Playing: {
            PlayerEntity* player = mediator->Scene().PlayerEntity();
            if (!player || !_down) break;
            const float gap = ChooseTargetX(*mediator) - player->GetTransform().Position().x;
            const float pixels = std::clamp(gap / UnitsPerPixel, -MaxPixelsPerFrame, MaxPixelsPerFrame);
            _finger.x += pixels;
            input.TouchMoved(FingerId, _finger);
            break;
        }
        default:
            if (_down) {
                input.TouchEnded(FingerId, _finger);
                _down = false;
            }
            break;
    }
}

}  // namespace Velmora::Game
