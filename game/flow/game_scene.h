#pragma once
// Root component of the game scene: the scene's views and level parts, for the level
// controller and the screens. The run fills in its designer-set members.
#include "game/flow/base_game_scene.h"
#include "game/levels/world_entity.h"
#include "platform/scene/ref.h"

namespace Velmora::Game {


class GameScene : public BaseGameScene {
public:
    // Set by the level loader: the current world's root.
    Game::WorldEntity* WorldEntity() const { return _worldEntity.Get(); }
    void SetWorldEntity(Game::WorldEntity* world) { _worldEntity = world; }

private:
    Platform::Ref<Game::WorldEntity> _worldEntity;
};

}  // namespace Velmora::Game
