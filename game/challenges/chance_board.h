#pragma once
// The board of a thrown challenge once its result is read. Its walls are tall solids that
// keep the dice or the coin in play; left standing they would stop the runner (a rigid
// body) where the board sank. So when the board goes down, everything on it becomes
// scenery: the bodies ride down with the board as they lie, and the solids switch off.
namespace Velmora::Platform {
class Transform;
}

namespace Velmora::Game {

void TurnBoardIntoScenery(Platform::Transform& board);

}  // namespace Velmora::Game
