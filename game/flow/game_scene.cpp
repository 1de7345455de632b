/*
 * Describes the designer-set references of the game scene root and stores the level parts found at
 * load time. It includes the headers of the entity and view types that the class header merely
 * forward declares.
 */
#include "game/flow/game_scene.h"

#include "game/challenges/challenge_offer_composition_holder_entity.h"
#include "game/runner/camera_target_entity.h"
#include "game/runner/obstacle_entity.h"
#include "game/runner/platform_entity.h"
#include "game/runner/player_entity.h"
#include "game/runner/player_spline_entity.h"
#include "game/runner/virtual_camera_entity.h"
#include "game/ui/game_view.h"
#include "game/ui/home_view.h"
#include "game/ui/title_bar_view.h"

namespace Velmora::Game {

// The world, platform and obstacles are left out because code sets them when a level loads.
void GameScene::Describe(Platform::Fields<GameScene>& f) {
    f.Field("_homeView", &GameScene::_homeView)
        .Field("_gameView", &GameScene::_gameView)
        .Field("_titleBarView", &GameScene::_titleBarView)
        .Field("_virtualCameraEntity", &GameScene::_virtualCameraEntity)
        .Field("_cameraTargetEntity", &GameScene::_cameraTargetEntity)
        .Field("_playerEntity", &GameScene::_playerEntity)
        .Field("_playerSplineEntity", &GameScene::_playerSplineEntity)
        .Field("_challengeOfferCompositionHolderEntity", &GameScene::_challengeOfferCompositionHolderEntity);
}

void GameScene::SetPlatformEntity(Game::PlatformEntity* platform) { _platformEntity = platform; }

void GameScene::SetObstacleEntities(const std::vector<Game::ObstacleEntity*>& obstacles) {
    // Replaces the whole list, so obstacles of an earlier call do not linger. Each raw pointer
    // becomes a Ref.
    _obstacleEntities.assign(obstacles.begin(), obstacles.end());
}

}  // namespace Velmora::Game
