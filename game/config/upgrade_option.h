#pragma once
namespace Velmora::Game {

// Where upgrades are offered: after every level report, or only on the home screen.
enum class UpgradeOption { LevelEnd = 0, Home = 1 };

}  // namespace Velmora::Game
