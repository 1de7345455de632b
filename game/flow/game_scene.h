#pragma once
// Root component of the game scene: the scene's views and level parts, for the level
// controller and the screens. Views and runner parts are designer-set; the world, the
// platform and the obstacles are set when the level loads.
#include "game/flow/base_game_scene.h"
#include "game/levels/ilevel_scene.h"
#include "game/levels/world_entity.h"
#include "platform/assets/fields.h"
#include "platform/scene/ref.h"

#include <span>
#include <vector>

namespace Velmora::Game {

class BaseChallengeEntity;
class CameraTargetEntity;
class ChallengeOfferCompositionHolderEntity;
class GameView;
class HomeView;
class ObstacleEntity;
class PlatformEntity;
class PlayerEntity;
class PlayerSplineEntity;
class TitleBarView;
class TokenEntity;
class TokenGroupEntity;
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

    // What the level placed, as the loaded level holds it, in hierarchy order and inactive
    // ones too: readers check the state they need (the bots read these instead of
    // searching the scene every frame). A challenge's prize groups are its own.
    const std::vector<Platform::Ref<Game::BaseChallengeEntity>>& ChallengeEntities() const { return _challengeEntities; }
    const std::vector<Platform::Ref<Game::TokenGroupEntity>>& TokenGroupEntities() const { return _tokenGroupEntities; }
    // Chips that lie or may come to lie free on the track, in hierarchy order: the level's
    // free chips, then those knocked off the chain in the order they left it (the chain
    // makes them roots of the scene; one knocked off again moves to the end, as its object
    // does).
    const std::vector<Platform::Ref<Game::TokenEntity>>& LooseTokenEntities() const { return _looseTokenEntities; }
    void SetLevelEntities(const std::vector<Game::BaseChallengeEntity*>& challenges,
                          const std::vector<Game::TokenGroupEntity*>& groups,
                          const std::vector<Game::TokenEntity*>& looseTokens);
    // `tokens` left the chain, in this order.
    void NoteTokensOffChain(std::span<Game::TokenEntity* const> tokens);

    Platform::Ref<Game::HomeView> _homeView;
    Platform::Ref<Game::GameView> _gameView;
    Platform::Ref<Game::TitleBarView> _titleBarView;
    Platform::Ref<Game::VirtualCameraEntity> _virtualCameraEntity;
    Platform::Ref<Game::CameraTargetEntity> _cameraTargetEntity;
    Platform::Ref<Game::PlayerEntity> _playerEntity;
    Platform::Ref<Game::PlayerSplineEntity> _playerSplineEntity;
    Platform::Ref<Game::ChallengeOfferCompositionHolderEntity> _challengeOfferCompositionHolderEntity;

private:
    Platform::Ref<Game::WorldEntity> _worldEntity;
    Platform::Ref<Game::PlatformEntity> _platformEntity;
    std::vector<Platform::Ref<Game::ObstacleEntity>> _obstacleEntities;
    std::vector<Platform::Ref<Game::BaseChallengeEntity>> _challengeEntities;
    std::vector<Platform::Ref<Game::TokenGroupEntity>> _tokenGroupEntities;
    std::vector<Platform::Ref<Game::TokenEntity>> _looseTokenEntities;
    std::vector<const Game::TokenEntity*> _leaving;  // reused by NoteTokensOffChain
};

}  // namespace Velmora::Game
