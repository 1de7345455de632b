#pragma once

namespace Velmora::Game {

// Where a level is: waiting for the first touch, running, at the finish, failed (unused).
enum class GameStage : int { Idle = 0, Playing = 1, Finished = 2, Failed = 3 };

}  // namespace Velmora::Game
