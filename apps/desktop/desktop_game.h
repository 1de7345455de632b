#pragma once
// The game in a window: boots the game as the headless runner does (but with real time
// and ads that wait for their close button), turns mouse drags and touches into finger
// input, draws every frame with the renderer, and draws what the stand-in SDKs show —
// full-screen ads with their close button, the banner, the review prompt and a flash of
// the screen edge for haptics.
#include "game/bots/game_bot.h"
#include "apps/desktop/debug_panel.h"
#include "apps/desktop/desktop_options.h"
#include "apps/desktop/sdl_audio_output.h"
#include "apps/desktop/sdl_window.h"
#include "apps/render/renderer.h"
#include "apps/shell/game_shell.h"
#include "game/flow/game_bootstrap.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Velmora::Game {
class GameSceneMediator;
}

namespace Velmora::Apps {

class DesktopGame {
public:
    // Opens the window and boots the game; throws with the reason when either fails.
    explicit DesktopGame(const DesktopOptions& options);
    ~DesktopGame();
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    // Runs as the options say (interactive, screenshot, or bench); the exit code.
    int Run();

    // One frame: pending window events, the game's frame of `seconds`, the picture.
    void Frame(double seconds);
    bool QuitRequested() const { return _quit; }
    // Off: frames leave the scene and its UI undrawn (the overlays still take their taps)
    // until a screenshot asks for the moment; tests that play whole levels only pay for
    // the pictures they look at. On by default.
    void SetDrawEachFrame(bool on) { _drawEachFrame = on; }

    // The current moment's pixels, top row first; width and height of the drawable.
    std::vector<uint8_t> Screenshot(int& width, int& height);
    void SaveScreenshot(const std::filesystem::path& file);

    Game::GameBootstrap& GameBoot() { return *_game; }
    // The sound card the game plays on, or nullptr when it plays on the silent device.
    SdlAudioOutput* Audio() { return _audio.get(); }
    Render::Renderer& GetRenderer() { return *_renderer; }
    const Render::SceneStats& LastStats() const { return _stats; }
    // Where the last frame's overlays (banner, ad close buttons, review prompt) take taps.
    std::vector<Platform::Rect> OverlayRects() const { return _shell->OverlayRects(); }

    // Input as the window delivers it, for tests: points in window coordinates.
    void HandleEvent(const SDL_Event& event);

private:
    Game::GameSceneMediator* ActiveLevelController();
    std::unique_ptr<Game::GameBot> _bot;  // the attract mode's finger, when asked for
    Platform::Vector2 ToScreen(float windowX, float windowY) const;
    void Key(SDL_Keycode key);
    void SyncScreenSize();
    void EnsureShowcase();
    // With --chain: once the level on screen runs, its chain gets new tokens up to the count.
    void TopUpChain();
    // The scene, its UI and the overlays, with the overlays' clocks advanced by `seconds`.
    void Draw(double seconds);

    DesktopOptions _options;
    std::unique_ptr<SdlWindow> _window;
    std::unique_ptr<Render::Renderer> _renderer;
    std::unique_ptr<SdlAudioOutput> _audio;  // null without a sound card; outlives the game
    std::unique_ptr<Game::GameBootstrap> _game;
    std::unique_ptr<GameShell> _shell;  // after the game and the renderer it draws with
    DebugPanel _panel;
    Render::SceneStats _stats;
    bool _quit = false;
    bool _drawEachFrame = true;
    bool _pictureBehind = false;  // frames ran since the scene was last drawn
    float _lastFrameSeconds = 0;
    double _updateSeconds = 0;  // the last frame's game update, for --bench-frames
    int _chainToppedScene = -1;  // handle of the scene whose chain was last topped up
    bool _chainGrewThisFrame = false;  // this frame's top-up made tokens
};

}  // namespace Velmora::Apps
