#pragma once
// Scene names shared with the engine's scene list.
namespace Velmora::Game {

struct SceneNames {
    static constexpr const char* QUILLON_INTRO = "QuillonIntro";
    static constexpr const char* GAME = "Game";
};

}  // namespace Velmora::Game
