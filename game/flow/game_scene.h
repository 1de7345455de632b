#pragma once
// Root component of the game scene. The run fills in its views and level parts.
#include "game/flow/base_game_scene.h"

namespace Velmora::Game {

class GameScene : public BaseGameScene {};

}  // namespace Velmora::Game
