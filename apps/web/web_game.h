#pragma once
// The game in a browser page: a WebGL2 context on the page's canvas, the canvas's touches
// and mouse as the finger, the page's keys for the cheat keys, the browser's animation
// frames as the loop, Web Audio as the sound card, and the profile kept in the browser's
// storage. The renderer and the shell are the desktop game's; only the page's side is here.
#include "apps/render/renderer.h"
#include "apps/shell/game_shell.h"
#include "apps/web/web_audio_output.h"
#include "game/flow/game_bootstrap.h"

#include <emscripten/html5.h>

#include <memory>
#include <string>
#include <vector>

namespace Velmora::Game {
class GameSceneMediator;
class GreedyBot;
}

namespace Velmora::Apps {

class WebGame {
public:
    // The canvas's CSS selector ("#canvas"); throws with the reason when WebGL2 or the
    // game cannot start.
    explicit WebGame(const std::string& canvas);
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // One animation frame at `nowMs` on the page's clock.
    void Frame(double nowMs);

    // Where the game is, for the page's test and its frame readout: one JSON object.
    // Not const: the aim it gives is a greedy bot's, which remembers the bets it chose.
    std::string Status();
    void ResetFrameTimes();

private:
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    Platform::Vector2 ToScreen(double cssX, double cssY) const;
    void SyncCanvasSize();
    Game::GameSceneMediator* ActiveLevelController() const;

    std::string _canvas;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE _context = 0;
    double _cssWidth = 1, _cssHeight = 1;
    int _width = 1, _height = 1;  // the drawable, in device pixels
    float _dpi = 0;               // of the device pixels, from the page's pixel ratio
    std::unique_ptr<Render::Renderer> _renderer;
    std::unique_ptr<WebAudioOutput> _audio;  // null without Web Audio; outlives the game
    std::unique_ptr<Game::GameBootstrap> _game;
    std::unique_ptr<GameShell> _shell;
    std::unique_ptr<Game::GreedyBot> _aim;  // the status's steering aim, made at its first ask
    bool _mouseDown = false;
    long _touchId = -1;  // the one finger followed, while down
    double _lastNow = -1;
    float _lastFrameSeconds = 0;
    // The page's own frame times: between animation frames, and the game's work in one.
    std::vector<float> _intervals, _work;
};

}  // namespace Velmora::Apps
