/*
 * Overlay state is rebuilt by drawing and read back by the pointer: each DrawOverlays call clears
 * and refills the list of tappable rects, and touches arriving before the next call are tested
 * against that list. PointerDown settles whether the overlays or the game own a touch, and the
 * moves and release that follow take the same route. An overlay release ends in Tap, which turns a
 * rect into an action. Haptic and store events only set fields here, which the next DrawOverlays
 * shows.
 */
#include "apps/shell/game_shell.h"

#include "game/debug/cheat_view.h"
#include "game/debug/debug_options.h"
#include "game/flow/game_bootstrap.h"
#include "platform/ui/ui_hit_tester.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>

namespace Velmora::Apps {

using Platform::Color;
using Platform::Rect;
using Platform::TextAlignment;
using Platform::Vector2;

namespace {
constexpr double FlashSeconds = 0.18;
// Compared with raw screen pixels: unlike the overlay sizes, it isn't scaled with the screen.
constexpr float TapSlop = 14;  // pixels a tap may wander and still be a tap
}  // namespace

GameShell::GameShell(Game::GameBootstrap& game, Render::Renderer& renderer) : _game(game), _renderer(renderer) {
    // The handler captures `this`, so the handle is kept for the destructor to remove.
    _hapticHandle = _game.Haptics().Requested.Add([this](const Platform::HapticRequest& r) {
        using Kind = Platform::HapticRequest::Kind;
        // A request during a running flash restarts it at full length with the new colour; flashes
        // don't queue.
        _flash = FlashSeconds;
        _flashColor = r.RequestKind == Kind::Notification ? Color{1.0f, 0.85f, 0.2f, 1}
                      : r.RequestKind == Kind::Impact     ? Color{1.0f, 0.45f, 0.35f, 1}
                                                          : Color{0.6f, 0.85f, 1.0f, 1};
    });
    _reviewHandle = _game.StoreReview().Requested.Add([this] { _reviewOpen = true; });
}

// Both handlers point at this shell, so an event raised after it is gone would call into freed
// memory if they stayed subscribed.
GameShell::~GameShell() {
    _game.Haptics().Requested.Remove(_hapticHandle);
    _game.StoreReview().Requested.Remove(_reviewHandle);
}

Game::CheatView* GameShell::Cheats() {
    if (!_cheats && !_cheatsUnavailable) {
        try {
            _cheats = std::make_unique<Game::CheatView>(_game.Root());
        } catch (const std::exception& e) {
            // Remembered because DrawOverlays can ask on every frame; without the flag the
            // constructor would be retried and the message printed each time.
            _cheatsUnavailable = true;
            std::cerr << "velmora: the cheat keys are off: " << e.what() << "\n";
        }
    }
    return _cheats.get();
}

void GameShell::CheatKey(char key) {
    // The letter is checked before Cheats() is called, so an unrelated key doesn't build the view.
    if (key == 'd' || key == 'a' || key == 'r' || key == 'D' || key == 'A' || key == 'R')
        if (Game::CheatView* cheats = Cheats()) cheats->OnKey(key);
}

// Gives the button rects only. While the prompt is open OverlayTakes claims points outside them
// too.
std::vector<Rect> GameShell::OverlayRects() const {
    std::vector<Rect> out;
    for (const Button& b : _buttons) out.push_back(b.rect);
    return out;
}

bool GameShell::OverlayTakes(Vector2 p) const {
    // A full-screen ad or the prompt claims every point, even where no button is. Both are read
    // from live state, not from _buttons, so one that opened since the last draw already keeps
    // touches from the game.
    if (_reviewOpen || _game.AdSdk().Screen().OnScreen) return true;
    for (const Button& b : _buttons)
        if (b.rect.Contains(p)) return true;
    return false;
}

void GameShell::PointerDown(int id, Vector2 p) {
    if (_pointerDown) return;  // one finger
    _pointerDown = true;
    _pointerStart = p;
    // Decided once, at the press: a drag that starts on a button and slides off it still belongs
    // to the overlays, and the game isn't handed a touch it never saw begin.
    _pointerToOverlay = OverlayTakes(p);
    if (!_pointerToOverlay) _game.Input().TouchBegan(id, p);
}

void GameShell::PointerMoved(int id, Vector2 p) {
    if (_pointerDown && !_pointerToOverlay) _game.Input().TouchMoved(id, p);
}

void GameShell::PointerUp(int id, Vector2 p) {
    if (!_pointerDown) return;
    _pointerDown = false;
    // Only the distance between press and release counts, not the path. A release 10 px across and
    // 9 px up is about 13.5 away and is a tap; 10 by 10 is about 14.1 and is not.
    const bool tap = glm::length(p - _pointerStart) <= TapSlop;
    if (_pointerToOverlay) {
        // The release point is what gets tested, not the press point.
        if (tap) Tap(p);
        return;
    }
    // Sent for every game touch, tap or drag, and before the click, so the input has its touch end
    // before a button's handler runs.
    _game.Input().TouchEnded(id, p);
    // A tap on the UI presses the button under it, as a touch screen would.
    if (tap) _game.Root().Resolve<Platform::UiHitTester>().ClickAt(p);
}

void GameShell::Tap(Vector2 p) {
    // The first rect that holds the point wins and the search stops, so the order in which
    // DrawOverlays fills the list matters.
    for (const Button& b : _buttons) {
        if (!b.rect.Contains(p)) continue;
        switch (b.action) {
            case Button::Action::CloseAd: _game.AdSdk().CloseAd(); break;
            case Button::Action::ClickAd: _game.AdSdk().ClickAd(); break;
            case Button::Action::ClickBanner: _game.AdSdk().ClickBanner(); break;
            case Button::Action::CloseReview: _reviewOpen = false; break;
        }
        return;
    }
}

void GameShell::DrawOverlays(double seconds, float lastFrameSeconds) {
    const auto& screen = _game.GetScreen();
    const float W = static_cast<float>(screen.Width()), H = static_cast<float>(screen.Height());
    // The smaller ratio keeps the layout inside both dimensions: 1080 × 2400 gives min(2, 2.5) =
    // 2.
    const float k = std::min(W / 540.0f, H / 960.0f);  // overlay sizes are laid out for 540 × 960
    _buttons.clear();
    _renderer.BeginOverlay(screen);
    Render::Painter2D& paint = _renderer.Painter();
    Render::TextPainter& text = _renderer.Text();
    auto label = [&](const std::string& s, Rect r, float size, Color c, TextAlignment a = TextAlignment::Center) {
        Render::TextStyle style;
        style.rect = r;
        style.size = size * k;
        style.unitScale = k;
        style.color = c;
        text.DrawPlain(s, style, a);
    };

    auto& ads = _game.AdSdk();
    if (ads.BannerVisible()) {
        // With y up, y = 0 puts the banner along the bottom edge.
        const Rect banner{0, 0, W, 56 * k};
        paint.Rect(banner, {0.13f, 0.15f, 0.22f, 0.95f});
        paint.Rect({0, banner.height - 2 * k, W, 2 * k}, {1, 1, 1, 0.25f});
        label("Banner ad · tap to open", banner, 20, {1, 1, 1, 0.9f});
        _buttons.push_back({banner, Button::Action::ClickBanner});
    }
    if (const Platform::StandInAdScreen ad = ads.Screen(); ad.OnScreen) {
        const bool rewarded = ad.Format == Platform::AdFormat::RewardedVideo;
        const Rect full{0, 0, W, H};
        paint.VerticalGradient(full, {0.10f, 0.11f, 0.20f, 0.97f}, rewarded ? Color{0.35f, 0.20f, 0.55f, 0.97f} : Color{0.15f, 0.35f, 0.55f, 0.97f});
        _buttons.push_back({full, Button::Action::ClickAd});
        label(rewarded ? "Rewarded video" : "Interstitial ad", {0, H * 0.55f, W, 80 * k}, 40, {1, 1, 1, 1});
        label(ad.AdUnitId, {0, H * 0.55f - 50 * k, W, 40 * k}, 18, {1, 1, 1, 0.6f});
        // Rounded up, so 4.2 s left reads 5 and the text changes to its finished form only once no
        // time is left.
        const int left = static_cast<int>(std::ceil(ad.SecondsLeft));
        std::string status = left > 0 ? "Ends in " + std::to_string(left) + " s"
                                      : (rewarded ? "Reward earned: close to collect" : "Ad finished");
        label(status, {0, H * 0.42f, W, 50 * k}, 26, {1.0f, 0.85f, 0.3f, 1});
        // A zero duration would divide by zero below, so no bar is drawn. With 3 s of 12 left, f
        // is 1 − 0.25 = 0.75.
        if (ad.Duration > 0) {
            const float f = static_cast<float>(1.0 - std::clamp(ad.SecondsLeft / ad.Duration, 0.0, 1.0));
            const Rect bar{W * 0.15f, H * 0.36f, W * 0.7f, 10 * k};
            paint.Rect(bar, {1, 1, 1, 0.2f});
            paint.Rect({bar.x, bar.y, bar.width * f, bar.height}, {1.0f, 0.85f, 0.3f, 1});
        }
        // Closing a rewarded video early forfeits the reward, which the button says.
        const Rect close{W - 76 * k, H - 76 * k, 60 * k, 60 * k};
        paint.TexturedRect(close, {0, 0, 1, 1}, {1, 1, 1, 0.92f}, paint.DiscTexture());
        label("×", close, 40, {0.1f, 0.1f, 0.2f, 1});
        if (rewarded && !ad.RewardEarned) label("close: no reward", {W - 260 * k, H - 120 * k, 250 * k, 30 * k}, 16, {1, 1, 1, 0.7f}, TextAlignment::Right);
        _buttons.insert(_buttons.begin(), {close, Button::Action::CloseAd});  // tried before the ad's own tap
    }
    if (_reviewOpen) {
        paint.Rect({0, 0, W, H}, {0, 0, 0, 0.35f});
        const Rect box{W * 0.12f, H * 0.4f, W * 0.76f, 220 * k};
        paint.Rect(box, {1, 1, 1, 0.98f});
        label("Enjoying Velmora?", {box.x, box.y + 150 * k, box.width, 50 * k}, 28, {0.15f, 0.15f, 0.25f, 1});
        label("★★★★★", {box.x, box.y + 95 * k, box.width, 50 * k}, 36, {1.0f, 0.75f, 0.1f, 1});
        const Rect later{box.x + box.width * 0.25f, box.y + 20 * k, box.width * 0.5f, 52 * k};
        paint.Rect(later, {0.30f, 0.62f, 0.98f, 1});
        label("Not now", later, 22, {1, 1, 1, 1});
        // The whole box closes the prompt, not just the "Not now" rect.
        _buttons.insert(_buttons.begin(), {box, Button::Action::CloseReview});
    }
    if (_flash > 0) {
        // Fades linearly: 0.09 s left of 0.18 gives a = 0.5 and an alpha of 0.4. Time is
        // subtracted after drawing, so a new flash shows at full strength for one frame.
        const float a = static_cast<float>(_flash / FlashSeconds);
        paint.Frame({0, 0, W, H}, 10 * k, _flashColor.WithAlpha(0.8f * a));
        _flash -= seconds;
    }
    // With the FPS option off, a view that a cheat key already made is still asked for a label,
    // but none is built for it.
    if (Game::CheatView* cheats = _cheats ? _cheats.get() : (Game::DebugOptions::Current().FPS() ? Cheats() : nullptr))
        if (auto fps = cheats->FrameRateLabel(lastFrameSeconds)) {
            // The label's rect is laid out from the top-left corner.
            const Rect r{fps->x * k, H - (fps->y + fps->height) * k, fps->width * k, fps->height * k};
            // On a screen 1920 high with k = 2, a label at y 10 and 40 high gets its bottom edge
            // at 1920 − 100 = 1820.
            paint.Rect(r, {0, 0, 0, 0.45f});
            // The rect is already in pixels, but the font size is passed unscaled because `label`
            // multiplies it by k.
            label(fps->text, r, static_cast<float>(fps->fontSize), fps->color, TextAlignment::Left);
        }
    _renderer.EndOverlay();
}

}  // namespace Velmora::Apps
