/*
 * Runs the game in an SDL window: the constructor builds window, renderer, sound and game in that
 * order, and Run repeats Frame until a quit or the frame limit. Frame passes window events to the
 * panel, the overlay buttons or the game's input, updates the game, then draws scene, overlays and
 * panel. DrawOverlays rebuilds the button list that the pointer methods test, so a tap is judged
 * against the last picture drawn. Points are in screen pixels with y up, and the conversion from
 * window or touch coordinates happens at the edge, in ToScreen and HandleEvent.
 */
#include "apps/desktop/desktop_game.h"

#include "game/flow/game_scene_mediator.h"

#include "game/flow/game_scene.h"
#include "game/levels/level_loader_system.h"
#include "game/runner/player_entity.h"
#include "game/runner/token_entity.h"
#include "platform/di/prefab_instantiator.h"

#include "apps/desktop/showcase_scene.h"
#include "game/debug/cheat_view.h"
#include "game/debug/debug_options.h"
#include "game/shared/scene_names.h"
#include "platform/app/data_folder.h"
#include "platform/assets/asset_database.h"
#include "platform/ui/ui_hit_tester.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <numeric>

namespace Velmora::Apps {

using Platform::Color;
using Platform::Rect;
using Platform::TextAlignment;
using Platform::Vector2;

namespace {
constexpr const char* ShowcaseSceneName = "Showcase";
constexpr double FlashSeconds = 0.18;
constexpr float TapSlop = 14;  // pixels a tap may wander and still be a tap

bool Inside(const Rect& r, Vector2 p) { return r.Contains(p); }
}  // namespace

DesktopGame::DesktopGame(const DesktopOptions& options) : _options(options) {
    // An unknown level id is named before any window opens.
    if (options.level) {
        // This database serves the check alone and is gone before the window opens; the game gets
        // the asset root separately.
        Platform::AssetDatabase assets(VELMORA_ASSET_ROOT);
        Game::LevelPreview::Check(assets, Game::GameBootstrap::GameScenePath, *options.level);
    }
    _window = std::make_unique<SdlWindow>("Velmora", options.width, options.height);
    _renderer = std::make_unique<Render::Renderer>(SdlWindow::GetProcAddress, _window->Flavour(),
                                                   Render::Renderer::Settings{VELMORA_ASSET_ROOT, {}});
    int w = 0, h = 0;
    // The game's screen is measured in drawable pixels, which on a high-density display are more
    // than the window's own units.
    _window->DrawableSize(w, h);
    Game::GameBootstrap::Options boot;
    boot.launch.dataDir = Platform::DataFolder::Resolve(options.dataDir);
    boot.launch.assetRoot = VELMORA_ASSET_ROOT;
    boot.launch.remoteConfigFile = options.remoteConfig;
    boot.launch.seed = options.seed;
    boot.launch.headless = false;
    boot.ads.seed = options.seed;
    boot.previewLevelId = options.level;
    // The player closes full-screen ads with the button we draw.
    boot.ads.closesByItself = false;
    boot.screenWidth = w;
    boot.screenHeight = h;
    std::string noSound;
    // A null result is not fatal: the reason comes back in noSound and boot.audio is left unset.
    _audio = SdlAudioOutput::Open(noSound);
    if (_audio)
        boot.audio = &_audio->Mixer();
    else
        std::cerr << noSound << "; the game plays without sound\n";
    _game = std::make_unique<Game::GameBootstrap>(boot);
    // Both handlers are attached before Boot, so a request raised during boot is seen too. They
    // capture this, which is why the destructor removes them.
    _hapticHandle = _game->Haptics().Requested.Add([this](const Platform::HapticRequest& r) {
        using Kind = Platform::HapticRequest::Kind;
        // A new request restarts the flash at full length and replaces the colour of one still
        // fading.
        _flash = FlashSeconds;
        _flashColor = r.RequestKind == Kind::Notification ? Color{1.0f, 0.85f, 0.2f, 1}
                      : r.RequestKind == Kind::Impact     ? Color{1.0f, 0.45f, 0.35f, 1}
                                                          : Color{0.6f, 0.85f, 1.0f, 1};
    });
    _reviewHandle = _game->StoreReview().Requested.Add([this] { _reviewOpen = true; });
    _game->Boot();
    if (options.bot) {
        _bot = Game::GameBot::Create(*options.bot, options.seed);
        if (!_bot) throw std::invalid_argument("Unknown bot '" + *options.bot + "' (greedy or idle)");
    }
}

DesktopGame::~DesktopGame() {
    if (_game) {
        _game->Haptics().Requested.Remove(_hapticHandle);
        _game->StoreReview().Requested.Remove(_reviewHandle);
    }
    // The cheat view was built from the game's root container, so it goes before the game. The
    // remaining members follow in reverse order of declaration: the panel and the sound output are
    // destroyed while the window still exists.
    _cheats.reset();
    _game.reset();  // the scenes go before the GL objects that drew them
    _renderer.reset();
}

// Builds the cheat view on first need and returns null if that fails. The failure is remembered,
// so the message is printed once and later calls, which can come every frame, do not try again.
Game::CheatView* DesktopGame::Cheats() {
    if (!_cheats && !_cheatsUnavailable) {
        try {
            _cheats = std::make_unique<Game::CheatView>(_game->Root());
        } catch (const std::exception& e) {
            _cheatsUnavailable = true;
            std::cerr << "velmora: the cheat keys are off: " << e.what() << "\n";
        }
    }
    return _cheats.get();
}

// Scales window units to screen pixels and turns y upwards. In a 540x960 window with a 1080x1920
// screen, (270, 240) becomes (540, 1440). The max with 1 keeps a zero-sized window from dividing
// by zero.
Vector2 DesktopGame::ToScreen(float x, float y) const {
    int ww = 1, wh = 1;
    _window->Size(ww, wh);
    const auto& s = _game->GetScreen();
    return {x * static_cast<float>(s.Width()) / static_cast<float>(std::max(ww, 1)),
            (static_cast<float>(wh) - y) * static_cast<float>(s.Height()) / static_cast<float>(std::max(wh, 1))};
}

bool DesktopGame::OverlayTakes(Vector2 p) const {
    // The review prompt and a full-screen ad are modal: they claim the whole screen, including
    // points that lie on no button.
    if (_reviewOpen || _game->AdSdk().Screen().OnScreen) return true;
    for (const Button& b : _buttons)
        if (Inside(b.rect, p)) return true;
    return false;
}

void DesktopGame::PointerDown(int id, Vector2 p) {
    if (_pointerDown) return;  // one finger
    _pointerDown = true;
    _pointerStart = p;
    // Who owns the gesture is decided at the press and kept until the release. A drag that starts
    // on the banner stays away from the game even after it slides off, and one that starts in the
    // game is not cut short by an overlay appearing.
    _pointerToOverlay = OverlayTakes(p);
    if (!_pointerToOverlay) _game->Input().TouchBegan(id, p);
}

void DesktopGame::PointerMoved(int id, Vector2 p) {
    if (_pointerDown && !_pointerToOverlay) _game->Input().TouchMoved(id, p);
}

void DesktopGame::PointerUp(int id, Vector2 p) {
    if (!_pointerDown) return;
    _pointerDown = false;
    // Only the distance between press and release counts, not the path between them. From (100,
    // 100) to (110, 110) is about 14.1 pixels, just over the limit, so that is a drag.
    const bool tap = glm::length(p - _pointerStart) <= TapSlop;
    if (_pointerToOverlay) {
        if (tap) Tap(p);
        return;
    }
    _game->Input().TouchEnded(id, p);
    // A tap on the UI presses the button under it, as a touch screen would.
    if (tap) _game->Root().Resolve<Platform::UiHitTester>().ClickAt(p);
}

// The first button that contains the point wins, so the list order is the stacking order. The
// close button of an ad lies inside the ad's own full-screen rectangle and has to come before it,
// or closing would count as a click on the ad.
void DesktopGame::Tap(Vector2 p) {
    for (const Button& b : _buttons) {
        if (!Inside(b.rect, p)) continue;
        switch (b.action) {
            case Button::Action::CloseAd: _game->AdSdk().CloseAd(); break;
            case Button::Action::ClickAd: _game->AdSdk().ClickAd(); break;
            case Button::Action::ClickBanner: _game->AdSdk().ClickBanner(); break;
            case Button::Action::CloseReview: _reviewOpen = false; break;
        }
        return;
    }
}

void DesktopGame::Key(SDL_Keycode key) {
    if (key == SDLK_F1 || key == SDLK_BACKQUOTE) {
        _panel.Toggle(*_window);
        return;
    }
    // Escape only closes an open panel; with the panel shut it falls through and does nothing.
    if (key == SDLK_ESCAPE && _panel.IsOpen()) {
        _panel.Toggle(*_window);
        return;
    }
    // SDL's key codes for letters are their lower-case ASCII values, so the cast hands OnKey 'd',
    // 'a' or 'r'.
    if (key == SDLK_d || key == SDLK_a || key == SDLK_r)
        if (Game::CheatView* cheats = Cheats()) cheats->OnKey(static_cast<char>(key));
}

void DesktopGame::HandleEvent(const SDL_Event& e) {
    // The panel gets first refusal, so typing a number into one of its fields does not also press
    // game keys.
    if (_panel.ProcessEvent(e)) return;
    switch (e.type) {
        case SDL_QUIT: _quit = true; break;
        case SDL_KEYDOWN:
            // Auto-repeat is dropped: otherwise a held D would run through level after level and a
            // held F1 would flicker the panel.
            if (!e.key.repeat) Key(e.key.keysym.sym);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse events under this device id. They are skipped here
            // because the finger cases below already handle the touch.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                PointerDown(0, ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                PointerMoved(0, ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                PointerUp(0, ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch coordinates are 0..1 of the window, y down.
            const auto& s = _game->GetScreen();
            const Vector2 p{e.tfinger.x * static_cast<float>(s.Width()), (1.0f - e.tfinger.y) * static_cast<float>(s.Height())};
            // The mask keeps the id within 30 bits so that it fits an int, and the added 1 keeps
            // it clear of 0, the id used for the mouse.
            const int id = static_cast<int>(e.tfinger.fingerId & 0x3fffffff) + 1;
            if (e.type == SDL_FINGERDOWN) PointerDown(id, p);
            else if (e.type == SDL_FINGERMOTION) PointerMoved(id, p);
            else PointerUp(id, p);
            break;
        }
        default: break;
    }
}

void DesktopGame::SyncScreenSize() {
    int w = 0, h = 0;
    _window->DrawableSize(w, h);
    auto& screen = _game->GetScreen();
    // A zero size, as a minimised window can report, is ignored and the last real size stays.
    // SetSize is called only on a change, although this runs every frame.
    if (w > 0 && h > 0 && (screen.Width() != w || screen.Height() != h)) screen.SetSize(w, h);
}

// Called every frame, but it builds only while the game scene is active and no showcase scene is
// loaded. If the showcase is unloaded later, the next frame in the game scene builds it again.
void DesktopGame::EnsureShowcase() {
    auto& scenes = _game->App().Scenes();
    if (!_options.showcase || scenes.FindLoadedScene(ShowcaseSceneName)) return;
    if (scenes.ActiveScene().Name() != Game::SceneNames::GAME) return;
    BuildShowcaseScene(scenes.CreateScene(ShowcaseSceneName), {.withCamera = false, .withUi = true});
}

// Looked up afresh at each call because the active scene may change between frames. Returns null
// outside the game scene, or when its container or mediator is not there, so callers must check.
Game::GameSceneMediator* DesktopGame::ActiveLevelController() {
    if (_game->App().Scenes().ActiveScene().Name() != Game::SceneNames::GAME) return nullptr;
    Platform::Container* scene = _game->ActiveSceneContainer();
    return scene ? scene->TryResolve<Game::GameSceneMediator>() : nullptr;
}

void DesktopGame::TopUpChain() {
    if (_options.chain <= 0) return;
    Game::GameSceneMediator* level = ActiveLevelController();
    if (!level || level->Stage() != Game::GameStage::Playing) return;
    const int scene = _game->App().Scenes().ActiveScene().Handle();
    if (scene == _chainToppedScene) return;
    // Recorded before the player and templates are checked, so a scene gets one attempt. Tokens
    // lost later in the same scene are not replaced; a newly loaded scene has another handle and
    // is topped up again.
    _chainToppedScene = scene;
    Game::PlayerEntity* player = level->Scene().PlayerEntity();
    const auto& templates = level->LevelLoaderSystem().TokenPrefabs();
    if (!player || templates.empty()) return;
    // The scene's instantiator: its tokens must fire their contacts on the scene's signal bus.
    auto& prefabs = level->Container().Resolve<Platform::PrefabInstantiator>();
    // The templates in turn, not by the game's random source, so the run's own draws stay as they were.
    _chainGrewThisFrame = player->TokenCount() < _options.chain;
    // The loop ends because AddTokenEntity raises TokenCount. With a target of 10, a chain of 3
    // and 3 templates, seven tokens are made from templates 0, 1, 2, 0, 1, 2, 0.
    for (size_t i = 0; player->TokenCount() < _options.chain; ++i) {
        Platform::GameObject& go = prefabs.Instantiate(templates[i % templates.size()].Path(), level->Scene().GetGameObject().GetScene());
        Game::TokenEntity* token = go.GetComponent<Game::TokenEntity>();
        if (!token) throw std::runtime_error("--chain: token template '" + templates[i % templates.size()].Path() + "' has no TokenEntity");
        player->AddTokenEntity(*token);
    }
}

// The order matters: input and screen size are settled before the update, tokens and showcase are
// added before drawing so that they appear in the same picture, and the overlays and panel are
// painted over the scene.
void DesktopGame::Frame(double seconds) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    SyncScreenSize();
    const Uint64 start = SDL_GetPerformanceCounter();
    // Cleared here because TopUpChain returns early on most paths without touching it.
    _chainGrewThisFrame = false;
    if (_bot) _bot->Frame(ActiveLevelController(), _game->Input());
    _game->App().Frame(seconds);
    TopUpChain();
    EnsureShowcase();
    if (_game->App().QuitRequested()) _quit = true;
    const Uint64 updated = SDL_GetPerformanceCounter();
    int w = 0, h = 0;
    _window->DrawableSize(w, h);
    _stats = _renderer->DrawFrame(_game->App().Scenes(), _game->GetScreen(), w, h);
    DrawOverlays(seconds);
    // Shows the length of the previous frame, since _lastFrameSeconds is set at the end. It is the
    // time the game was advanced by, so with --step it shows the step.
    _panel.Draw(Game::DebugOptions::Current(), _lastFrameSeconds);
    _updateSeconds = static_cast<double>(updated - start) / static_cast<double>(SDL_GetPerformanceFrequency());
    _lastFrameSeconds = static_cast<float>(seconds);
}

void DesktopGame::DrawOverlays(double seconds) {
    const auto& screen = _game->GetScreen();
    const float W = static_cast<float>(screen.Width()), H = static_cast<float>(screen.Height());
    // The smaller ratio wins, so overlays fit in both directions: 1080x1920 gives 2, while
    // 1080x960 gives min(2, 1) = 1.
    const float k = std::min(W / 540.0f, H / 960.0f);  // overlay sizes are laid out for 540 × 960
    // Rebuilt with the picture each frame, so a button disappears together with the overlay it
    // belonged to.
    _buttons.clear();
    _renderer->BeginOverlay(screen);
    Render::Painter2D& paint = _renderer->Painter();
    Render::TextPainter& text = _renderer->Text();
    auto label = [&](const std::string& s, Rect r, float size, Color c, TextAlignment a = TextAlignment::Center) {
        Render::TextStyle style;
        style.rect = r;
        style.size = size * k;
        style.unitScale = k;
        style.color = c;
        text.DrawPlain(s, style, a);
    };

    auto& ads = _game->AdSdk();
    if (ads.BannerVisible()) {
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
        // Rounded up, so 0.2 s left still reads 1 s and the finished text appears only when no
        // time remains.
        const int left = static_cast<int>(std::ceil(ad.SecondsLeft));
        std::string status = left > 0 ? "Ends in " + std::to_string(left) + " s"
                                      : (rewarded ? "Reward earned: close to collect" : "Ad finished");
        label(status, {0, H * 0.42f, W, 50 * k}, 26, {1.0f, 0.85f, 0.3f, 1});
        // Guards the division below. With 7.5 s left of 30, the bar is filled to 1 - 0.25 = 0.75
        // of its width.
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
        // The whole box is the button, not just the blue rectangle. It is put in front because the
        // prompt is drawn over the banner and the ad.
        _buttons.insert(_buttons.begin(), {box, Button::Action::CloseReview});
    }
    if (_flash > 0) {
        // Opacity falls in a straight line from 0.8 to nothing: with 0.09 s of the 0.18 left it is
        // 0.4.
        const float a = static_cast<float>(_flash / FlashSeconds);
        paint.Frame({0, 0, W, H}, 10 * k, _flashColor.WithAlpha(0.8f * a));
        _flash -= seconds;
    }
    // An existing cheat view is asked every frame, but one is built here only when the FPS switch
    // is on; otherwise it waits for the first cheat key.
    if (Game::CheatView* cheats = _cheats ? _cheats.get() : (Game::DebugOptions::Current().FPS() ? Cheats() : nullptr))
        if (auto fps = cheats->FrameRateLabel(_lastFrameSeconds)) {
            // The label's rect is laid out from the top-left corner.
            const Rect r{fps->x * k, H - (fps->y + fps->height) * k, fps->width * k, fps->height * k};
            paint.Rect(r, {0, 0, 0, 0.45f});
            label(fps->text, r, static_cast<float>(fps->fontSize), fps->color, TextAlignment::Left);
        }
    _renderer->EndOverlay();
}

// Has to be called after a Frame and before the Swap that follows it, since the contents of the
// back buffer are undefined after a swap.
std::vector<uint8_t> DesktopGame::Screenshot(int& width, int& height) const {
    _window->DrawableSize(width, height);
    return _renderer->ReadPixels(width, height);
}

void DesktopGame::SaveScreenshot(const std::filesystem::path& file) const {
    int w = 0, h = 0;
    const auto pixels = Screenshot(w, h);
    Render::Renderer::SavePng(file, w, h, pixels);
}

int DesktopGame::Run() {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const bool bench = _options.benchFrames > 0;
    // Zero means no limit: the loop then runs until _quit. A benchmark's count takes precedence
    // over --frames.
    const int limit = bench ? _options.benchFrames : _options.frames;
    std::vector<double> times, updates;
    times.reserve(static_cast<size_t>(std::max(limit, 0)));
    Uint64 last = SDL_GetPerformanceCounter();
    // The first frame has no measured predecessor, so it is assumed to last a sixtieth of a
    // second.
    double dt = 1.0 / 60.0;
    int minChain = -1, maxChain = -1;
    // The counter is raised in the body, not here, because warm-up frames of a chain benchmark
    // must not use up the limit.
    for (int frame = 0; !_quit && (limit == 0 || frame < limit);) {
        const Uint64 start = SDL_GetPerformanceCounter();
        Frame(_options.step > 0 ? _options.step : dt);
        // Timing a long chain starts once the chain is there: the boot and the home screen
        // before it are warm-up, and a frame that builds chain tokens is not a frame of play.
        const bool counts = !bench || _options.chain <= 0 || (_chainToppedScene >= 0 && !_chainGrewThisFrame);
        if (counts) ++frame;
        if (counts && frame == limit && _options.screenshot) SaveScreenshot(*_options.screenshot);
        _window->Swap();
        // Without vsync (offscreen) nothing holds the game back while the rasteriser
        // catches up: frames would queue up without end, and the memory with them. A
        // benchmark counts the drawing itself, not just its queueing.
        if (bench || _window->Offscreen()) _renderer->Gl().Finish();
        if (bench && counts) {
            // Taken after Swap and Finish, so the time covers events, update and the drawing
            // itself.
            times.push_back(static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(frequency));
            updates.push_back(_updateSeconds);
            if (Game::GameSceneMediator* level = ActiveLevelController())
                if (Game::PlayerEntity* player = level->Scene().PlayerEntity()) {
                    const int n = player->TokenCount();
                    // -1 marks that no chain has been seen yet; without that test the minimum
                    // would stay at -1.
                    minChain = minChain < 0 ? n : std::min(minChain, n);
                    maxChain = std::max(maxChain, n);
                }
        }
        // Without vsync (offscreen) an interactive run still keeps to 60 frames a second.
        if (!bench && limit == 0 && _window->Offscreen()) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(frequency);
            // The delay is cut to whole milliseconds: after 10 ms of work, 6.67 ms remain and the
            // call sleeps for 6.
            if (spent < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        // The cap keeps a stall, such as a dragged window or a breakpoint, from reaching the game
        // as one huge step: a pause of 3 s advances it by 0.25 s.
        dt = std::min(static_cast<double>(now - last) / static_cast<double>(frequency), 0.25);
        last = now;
    }
    if (_options.screenshot) std::cout << "Saved " << _options.screenshot->string() << "\n";
    if (bench && !times.empty()) {
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        // Picks the sample at rank q of the sorted times, in milliseconds. Of 10 samples the
        // median is index 5 and the 95th percentile index 9; the min keeps the index inside the
        // list.
        auto at = [&](double q) { return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * static_cast<double>(sorted.size())))] * 1000.0; };
        const double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size()) * 1000.0;
        int w = 0, h = 0;
        _window->DrawableSize(w, h);
        std::printf("frames %zu at %dx%d (%s): median %.2f ms, p95 %.2f ms, mean %.2f ms, max %.2f ms; %d meshes, %d shadows\n",
                    sorted.size(), w, h, _renderer->Gl().Describe().c_str(), at(0.5), at(0.95), mean,
                    sorted.back() * 1000.0, _stats.meshes, _stats.shadows);
        std::sort(updates.begin(), updates.end());
        // The two lists are filled together, so a non-empty times means updates has a middle
        // element as well.
        std::printf("game update (bot, game, scenes) median %.2f ms; the rest is drawing\n",
                    updates[updates.size() / 2] * 1000.0);
        if (maxChain >= 0) std::printf("chain %d..%d tokens while timed\n", minChain, maxChain);
    }
    return 0;
}

}  // namespace Velmora::Apps
