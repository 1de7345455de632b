/*
 * Gives one place to look up the parts of the running scene. Designer-set references are there
 * from the scene's own data, while the level parts stay empty until the loader and the level
 * controller set them. The getters return plain pointers that can be null, so callers test them
 * before use.
 */
#pragma once
// Root component of the game scene: the scene's views and level parts, for the level
// controller and the screens. Views and runner parts are designer-set; the world, the
// platform and the obstacles are set when the level loads.
#include "game/flow/base_game_scene.h"
#include "game/levels/ilevel_scene.h"
#include "game/levels/world_entity.h"
#include "platform/assets/fields.h"
#include "platform/scene/ref.h"

#include <vector>

namespace Velmora::Game {

// Forward declarations suffice for the fields here; code that calls into a part must include that
// part's own header.
class CameraTargetEntity;
class ChallengeOfferCompositionHolderEntity;
class GameView;
class HomeView;
class ObstacleEntity;
class PlatformEntity;
class PlayerEntity;
class PlayerSplineEntity;
class TitleBarView;
class VirtualCameraEntity;

class GameScene : public BaseGameScene, public ILevelScene {
public:
    static void Describe(Platform::Fields<GameScene>& f);

    // Inside this class HomeView names the method, which hides the type of the same name. The
    // Game:: prefix is what reaches the type, here and in the getters and setters below.
    Game::HomeView* HomeView() const { return _homeView.Get(); }
    Game::GameView* GameView() const { return _gameView.Get(); }
    Game::TitleBarView* TitleBarView() const { return _titleBarView.Get(); }
    Game::VirtualCameraEntity* VirtualCameraEntity() const { return _virtualCameraEntity.Get(); }
    Game::CameraTargetEntity* CameraTargetEntity() const { return _cameraTargetEntity.Get(); }
    Game::PlayerEntity* PlayerEntity() const { return _playerEntity.Get(); }
    Game::PlayerSplineEntity* PlayerSplineEntity() const { return _playerSplineEntity.Get(); }
    Game::ChallengeOfferCompositionHolderEntity* ChallengeOfferCompositionHolderEntity() const {
        return _challengeOfferCompositionHolderEntity.Get();
    }

    Game::WorldEntity* WorldEntity() const { return _worldEntity.Get(); }
    // Overrides the ILevelScene side, through which the level loader hands over the world without
    // knowing this class.
    void SetWorldEntity(Game::WorldEntity* world) override { _worldEntity = world; }
    Platform::GameObject& LevelSceneObject() const override { return GetGameObject(); }
    Game::PlatformEntity* PlatformEntity() const { return _platformEntity.Get(); }
    void SetPlatformEntity(Game::PlatformEntity* platform);
    // Entries are references that can test false, so check each one before using it.
    const std::vector<Platform::Ref<Game::ObstacleEntity>>& ObstacleEntities() const { return _obstacleEntities; }
    void SetObstacleEntities(const std::vector<Game::ObstacleEntity*>& obstacles);

    Platform::Ref<Game::HomeView> _homeView;
    Platform::Ref<Game::GameView> _gameView;
    Platform::Ref<Game::TitleBarView> _titleBarView;
    Platform::Ref<Game::VirtualCameraEntity> _virtualCameraEntity;
    Platform::Ref<Game::CameraTargetEntity> _cameraTargetEntity;
    Platform::Ref<Game::PlayerEntity> _playerEntity;
    Platform::Ref<Game::PlayerSplineEntity> _playerSplineEntity;
    Platform::Ref<Game::ChallengeOfferCompositionHolderEntity> _challengeOfferCompositionHolderEntity;

private:
    // Private and not described as fields, so the setters are the way in.
    Platform::Ref<Game::WorldEntity> _worldEntity;
    Platform::Ref<Game::PlatformEntity> _platformEntity;
    std::vector<Platform::Ref<Game::ObstacleEntity>> _obstacleEntities;
};

}  // namespace Velmora::Game
