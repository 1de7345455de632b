#pragma once
// The booted game on a screen, whatever the window: routes the pointer to the stand-in
// SDKs' screens or to the game (a tap also presses the UI button under it), draws those
// screens over the frame with the haptic edge flash and the frame-rate readout, and takes
// the cheat keys. Front ends deliver points in the game's screen pixels, y up.
#include "apps/render/renderer.h"
#include "platform/math/color.h"
#include "platform/camera/rect.h"
#include "platform/math/math.h"
#include "platform/scene/event.h"

#include <memory>
#include <vector>

namespace Velmora::Game {
class CheatView;
class GameBootstrap;
}  // namespace Velmora::Game

namespace Velmora::Apps {

class GameShell {
public:
    // Subscribes to the haptics and review stand-ins; both must outlive the shell.
    GameShell(Game::GameBootstrap& game, Render::Renderer& renderer);
    ~GameShell();
    GameShell(const GameShell&) = delete;
    GameShell& operator=(const GameShell&) = delete;

    // One finger: a second one while the first is down is ignored.
    void PointerDown(int id, Platform::Vector2 p);
    void PointerMoved(int id, Platform::Vector2 p);
    void PointerUp(int id, Platform::Vector2 p);

    // D: next level, A: previous, R: replay (either case); other keys do nothing.
    void CheatKey(char key);

    // The overlays over the frame just drawn; `seconds` is the frame's duration.
    void DrawOverlays(double seconds, float lastFrameSeconds);

    // Where the last frame's overlays (banner, ad close buttons, review prompt) take taps.
    std::vector<Platform::Rect> OverlayRects() const;
    bool ReviewOpen() const { return _reviewOpen; }

    // The cheat keys' view, made on first use; null (and said once) when the game lacks
    // what it needs.
    Game::CheatView* Cheats();

private:
    struct Button {
        Platform::Rect rect;
        enum class Action { CloseAd, ClickAd, ClickBanner, CloseReview } action;
    };
    bool OverlayTakes(Platform::Vector2 p) const;
    void Tap(Platform::Vector2 p);

    Game::GameBootstrap& _game;
    Render::Renderer& _renderer;
    std::unique_ptr<Game::CheatView> _cheats;
    bool _cheatsUnavailable = false;
    std::vector<Button> _buttons;  // the overlay's, as last drawn
    bool _pointerDown = false;
    bool _pointerToOverlay = false;
    Platform::Vector2 _pointerStart{0, 0};
    double _flash = 0;  // seconds of haptic edge flash left
    Platform::Color _flashColor{1, 1, 1, 1};
    bool _reviewOpen = false;
    Platform::EventHandle _hapticHandle = 0, _reviewHandle = 0;
};

}  // namespace Velmora::Apps
