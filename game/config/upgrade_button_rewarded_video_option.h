#pragma once
namespace Velmora::Game {

// How an upgrade button offers a rewarded video when the player cannot pay.
enum class UpgradeButtonRewardedVideoOption { NextRound = 0, Suddenly = 1 };

}  // namespace Velmora::Game
