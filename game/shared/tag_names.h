/*
 * Holds the object tags as compile-time constants, so that code and templates can agree on one
 * spelling.
 */
#pragma once
// Object tags shared with the designers' templates.
namespace Velmora::Game {

struct TagNames {
    static constexpr const char* UNTAGGED = "Untagged";
    static constexpr const char* RESPAWN = "Respawn";
    static constexpr const char* FINISH = "Finish";
    static constexpr const char* EDITOR_ONLY = "EditorOnly";
    static constexpr const char* MAIN_CAMERA = "MainCamera";
    // Same text as LayerNames::PLAYER, as TOKEN_GROUP below matches its namesake; these are tags,
    // though, and have no number.
    static constexpr const char* PLAYER = "Player";
    static constexpr const char* GAME_CONTROLLER = "GameController";
    static constexpr const char* TOKEN_GROUP = "TokenGroup";
};

}  // namespace Velmora::Game
