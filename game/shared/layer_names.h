/*
 * Gives each physics layer twice, once as the engine's text name and once as a number, so that
 * code can use whichever form a call or comparison needs. Both sets are compile-time constants.
 */
#pragma once
// Physics layers by name and number; trigger code compares the numbers. Layer 3 is unused.
namespace Velmora::Game {

struct LayerNames {
    static constexpr const char* DEFAULT = "Default";
    static constexpr const char* TRANSPARENT_FX = "TransparentFX";
    static constexpr const char* IGNORE_RAYCAST = "Ignore Raycast";
    static constexpr const char* WATER = "Water";
    static constexpr const char* UI = "UI";
    static constexpr const char* GROUND = "Ground";
    static constexpr const char* PLAYER = "Player";
    static constexpr const char* ENEMY = "Enemy";
    static constexpr const char* OBSTACLE = "Obstacle";
    static constexpr const char* FINISH_TRIGGER = "FinishTrigger";
    static constexpr const char* LENS = "Lens";
    static constexpr const char* TOKEN = "Token";
    static constexpr const char* CHALLENGE_TRIGGER = "ChallengeTrigger";
    static constexpr const char* TOKEN_FREE = "TokenFree";
    static constexpr const char* TOKEN_GROUP = "TokenGroup";
    static constexpr const char* PLAYER_TRIGGER_HELPER = "PlayerTriggerHelper";

    // Each number belongs to the name constant without the _INT suffix: GROUND_INT, 6, goes with
    // GROUND, "Ground". Nothing in the code ties the two together, so a layer that is added or
    // moved has to be changed in both lists.
    static constexpr int DEFAULT_INT = 0;
    static constexpr int TRANSPARENT_FX_INT = 1;
    static constexpr int IGNORE_RAYCAST_INT = 2;
    // The count jumps from 2 to 4 here, so a number is not the index of its name in the list
    // above: WATER has index 3 there but number 4.
    static constexpr int WATER_INT = 4;
    static constexpr int UI_INT = 5;
    static constexpr int GROUND_INT = 6;
    static constexpr int PLAYER_INT = 7;
    static constexpr int ENEMY_INT = 8;
    static constexpr int OBSTACLE_INT = 9;
    static constexpr int FINISH_TRIGGER_INT = 10;
    static constexpr int LENS_INT = 11;
    static constexpr int TOKEN_INT = 12;
    static constexpr int CHALLENGE_TRIGGER_INT = 13;
    static constexpr int TOKEN_FREE_INT = 14;
    static constexpr int TOKEN_GROUP_INT = 15;
    static constexpr int PLAYER_TRIGGER_HELPER_INT = 16;
};

}  // namespace Velmora::Game
