/*
 * Builds the window, renderer, sound, game and shell in that order, each from what came before,
 * and tears them down again so that GL objects go while their context still lives. A frame handles
 * the waiting events, syncs the screen size, lets the bot and the game step, then draws the scene,
 * the overlays and the panel. Mouse and touch input both end up as numbered pointers in the game's
 * screen pixels, y up. Run repeats frames until quit or a frame limit, and in a benchmark gathers
 * the timings it prints at the end.
 */
#include "apps/desktop/desktop_game.h"

#include "game/flow/game_scene_mediator.h"

#include "game/flow/game_scene.h"
#include "game/levels/level_loader_system.h"
#include "game/runner/player_entity.h"
#include "game/runner/token_entity.h"
#include "platform/di/prefab_instantiator.h"

#include "apps/desktop/showcase_scene.h"
#include "game/debug/debug_options.h"
#include "game/shared/scene_names.h"
#include "platform/app/data_folder.h"
#include "platform/assets/asset_database.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <numeric>

namespace Velmora::Apps {

using Platform::Vector2;

namespace {
// EnsureShowcase also looks the scene up by this name, to see whether it is already loaded.
constexpr const char* ShowcaseSceneName = "Showcase";
}  // namespace

DesktopGame::DesktopGame(const DesktopOptions& options) : _options(options) {
    // An unknown level id is named before any window opens.
    if (options.level) {
        Platform::AssetDatabase assets(VELMORA_ASSET_ROOT);
        Game::LevelPreview::Check(assets, Game::GameBootstrap::GameScenePath, *options.level);
    }
    // The window's constructor makes the GL context current; the renderer loads its GL functions
    // through it and needs to know which flavour it got, so it can't come first.
    _window = std::make_unique<SdlWindow>("Velmora", options.width, options.height);
    _renderer = std::make_unique<Render::Renderer>(SdlWindow::GetProcAddress, _window->Flavour(),
                                                   Render::Renderer::Settings{VELMORA_ASSET_ROOT, {}});
    // The game's screen is measured in drawable pixels, which on a high-DPI display outnumber the
    // window's points.
    int w = 0, h = 0;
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
    // The game gets a bare pointer to the mixer that _audio owns, so the sound output has to be
    // open before the game is made and must outlive it.
    _audio = SdlAudioOutput::Open(noSound);
    if (_audio)
        boot.audio = &_audio->Mixer();
    else
        std::cerr << noSound << "; the game plays without sound\n";
    _game = std::make_unique<Game::GameBootstrap>(boot);
    _shell = std::make_unique<GameShell>(*_game, *_renderer);
    _game->Boot();
    // A throw here skips the destructor. The members then go in reverse order of declaration,
    // which still takes the shell, the game and the renderer down in that order, before the
    // window.
    if (options.bot) {
        _bot = Game::GameBot::Create(*options.bot, options.seed);
        if (!_bot) throw std::invalid_argument("Unknown bot '" + *options.bot + "' (greedy or idle)");
    }
}

DesktopGame::~DesktopGame() {
    // What the body leaves goes after it, in reverse order of declaration: the window comes after
    // the panel and the sound, so its GL context is there for every GL object deleted earlier.
    _shell.reset();
    _game.reset();  // the scenes go before the GL objects that drew them
    _renderer.reset();
}

// Scales window points to screen pixels and flips y. In a 540x960 window with a 1080x1920 screen,
// (135, 240) becomes (270, 1440). The lower bound of 1 avoids a division by zero when the window
// reports no size.
Vector2 DesktopGame::ToScreen(float x, float y) const {
    int ww = 1, wh = 1;
    _window->Size(ww, wh);
    const auto& s = _game->GetScreen();
    return {x * static_cast<float>(s.Width()) / static_cast<float>(std::max(ww, 1)),
            (static_cast<float>(wh) - y) * static_cast<float>(s.Height()) / static_cast<float>(std::max(wh, 1))};
}

void DesktopGame::Key(SDL_Keycode key) {
    if (key == SDLK_F1 || key == SDLK_BACKQUOTE) {
        _panel.Toggle(*_window);
        return;
    }
    // Escape only closes the panel; with the panel closed it falls through and does nothing.
    if (key == SDLK_ESCAPE && _panel.IsOpen()) {
        _panel.Toggle(*_window);
        return;
    }
    // SDL's key codes for letters are their lower-case ASCII values, so the cast hands the shell
    // 'd', 'a' or 'r'.
    if (key == SDLK_d || key == SDLK_a || key == SDLK_r) _shell->CheatKey(static_cast<char>(key));
}

void DesktopGame::HandleEvent(const SDL_Event& e) {
    // An event the panel takes goes no further, so a click on one of its controls is not also a
    // tap in the game.
    if (_panel.ProcessEvent(e)) return;
    switch (e.type) {
        case SDL_QUIT: _quit = true; break;
        case SDL_KEYDOWN:
            // Auto-repeat is dropped, or holding F1 down would flick the panel open and shut.
            if (!e.key.repeat) Key(e.key.keysym.sym);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL makes up from touches carry SDL_TOUCH_MOUSEID. The finger
            // cases below handle the touch itself, so taking these too would press twice. The real
            // mouse is pointer 0.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                _shell->PointerDown(0, ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            // Moves are passed on whether or not a button is held, so the shell also gets moves of
            // pointer 0 without a press before them.
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                _shell->PointerMoved(0, ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                _shell->PointerUp(0, ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch coordinates are 0..1 of the window, y down.
            const auto& s = _game->GetScreen();
            const Vector2 p{e.tfinger.x * static_cast<float>(s.Width()), (1.0f - e.tfinger.y) * static_cast<float>(s.Height())};
            // SDL's finger ids are 64-bit. The mask keeps 30 bits, so the result fits a positive
            // int, and the added 1 keeps a finger with id 0 apart from the mouse's pointer 0.
            const int id = static_cast<int>(e.tfinger.fingerId & 0x3fffffff) + 1;
            if (e.type == SDL_FINGERDOWN) _shell->PointerDown(id, p);
            else if (e.type == SDL_FINGERMOTION) _shell->PointerMoved(id, p);
            else _shell->PointerUp(id, p);
            break;
        }
        default: break;
    }
}

void DesktopGame::SyncScreenSize() {
    int w = 0, h = 0;
    _window->DrawableSize(w, h);
    auto& screen = _game->GetScreen();
    // A size of zero is ignored and the game keeps its last real one; an unchanged size is not set
    // again, although this runs every frame.
    if (w > 0 && h > 0 && (screen.Width() != w || screen.Height() != h)) screen.SetSize(w, h);
}

void DesktopGame::EnsureShowcase() {
    auto& scenes = _game->App().Scenes();
    // Asked every frame: the scene is made once while it stays loaded, and made anew if it was
    // unloaded and the game scene is active again.
    if (!_options.showcase || scenes.FindLoadedScene(ShowcaseSceneName)) return;
    if (scenes.ActiveScene().Name() != Game::SceneNames::GAME) return;
    BuildShowcaseScene(scenes.CreateScene(ShowcaseSceneName), {.withCamera = false, .withUi = true});
}

// Null outside the game scene, or while that scene has no container or mediator. Callers ask again
// each frame and don't keep the pointer, because the level goes with its scene.
Game::GameSceneMediator* DesktopGame::ActiveLevelController() {
    if (_game->App().Scenes().ActiveScene().Name() != Game::SceneNames::GAME) return nullptr;
    Platform::Container* scene = _game->ActiveSceneContainer();
    return scene ? scene->TryResolve<Game::GameSceneMediator>() : nullptr;
}

void DesktopGame::TopUpChain() {
    if (_options.chain <= 0) return;
    Game::GameSceneMediator* level = ActiveLevelController();
    // Nothing is recorded before the level is playing, so the next frame tries again.
    if (!level || level->Stage() != Game::GameStage::Playing) return;
    const int scene = _game->App().Scenes().ActiveScene().Handle();
    // One top-up per scene handle: tokens lost in play afterwards are not replaced, while a newly
    // loaded level gets its own top-up.
    if (scene == _chainToppedScene) return;
    _chainToppedScene = scene;
    Game::PlayerEntity* player = level->Scene().PlayerEntity();
    const auto& templates = level->LevelLoaderSystem().TokenPrefabs();
    if (!player || templates.empty()) return;
    // The scene's instantiator: its tokens must fire their contacts on the scene's signal bus.
    auto& prefabs = level->Container().Resolve<Platform::PrefabInstantiator>();
    // The templates in turn, not by the game's random source, so the run's own draws stay as they were.
    _chainGrewThisFrame = player->TokenCount() < _options.chain;
    // With three templates A, B and C, a chain of 2 and a target of 7, this adds A, B, C, A, B.
    // The count is read again on each pass, so the loop ends only because AddTokenEntity lengthens
    // the chain.
    for (size_t i = 0; player->TokenCount() < _options.chain; ++i) {
        Platform::GameObject& go = prefabs.Instantiate(templates[i % templates.size()].Path(), level->Scene().GetGameObject().GetScene());
        Game::TokenEntity* token = go.GetComponent<Game::TokenEntity>();
        if (!token) throw std::runtime_error("--chain: token template '" + templates[i % templates.size()].Path() + "' has no TokenEntity");
        player->AddTokenEntity(*token);
    }
}

void DesktopGame::Frame(double seconds) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    SyncScreenSize();
    // The update clock starts after the events and stops before any drawing, so _updateSeconds
    // covers the bot, the game's frame, the chain top-up and the showcase check.
    const Uint64 start = SDL_GetPerformanceCounter();
    _chainGrewThisFrame = false;
    // The bot acts before the game's frame, so its input is in place when that frame runs. It is
    // called outside levels too, with a null level.
    if (_bot) _bot->Frame(ActiveLevelController(), _game->Input());
    _game->App().Frame(seconds);
    TopUpChain();
    EnsureShowcase();
    if (_game->App().QuitRequested()) _quit = true;
    const Uint64 updated = SDL_GetPerformanceCounter();
    if (_drawEachFrame) {
        Draw(seconds);
    } else {
        _shell->DrawOverlays(seconds, _lastFrameSeconds);  // where the overlays take taps
        _pictureBehind = true;
    }
    _updateSeconds = static_cast<double>(updated - start) / static_cast<double>(SDL_GetPerformanceFrequency());
    // Stored after drawing, so the overlays and the panel are given the length of the frame before
    // this one.
    _lastFrameSeconds = static_cast<float>(seconds);
}

void DesktopGame::Draw(double seconds) {
    int w = 0, h = 0;
    _window->DrawableSize(w, h);
    // Back to front: the scene, the overlays over it, the panel on top.
    _stats = _renderer->DrawFrame(_game->App().Scenes(), _game->GetScreen(), w, h);
    _shell->DrawOverlays(seconds, _lastFrameSeconds);
    _panel.Draw(Game::DebugOptions::Current(), _lastFrameSeconds);
    _pictureBehind = false;
}

std::vector<uint8_t> DesktopGame::Screenshot(int& width, int& height) {
    // When frames were left undrawn the picture is made now, with a step of zero so that the
    // overlays' clocks don't advance twice.
    if (_pictureBehind) Draw(0);  // the overlays' clocks already ran with the frame
    _window->DrawableSize(width, height);
    return _renderer->ReadPixels(width, height);
}

void DesktopGame::SaveScreenshot(const std::filesystem::path& file) {
    int w = 0, h = 0;
    const auto pixels = Screenshot(w, h);
    Render::Renderer::SavePng(file, w, h, pixels);
}

int DesktopGame::Run() {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const bool bench = _options.benchFrames > 0;
    // A benchmark's frame count overrides the plain one; 0 means no limit.
    const int limit = bench ? _options.benchFrames : _options.frames;
    std::vector<double> times, updates;
    times.reserve(static_cast<size_t>(std::max(limit, 0)));
    Uint64 last = SDL_GetPerformanceCounter();
    // The first frame has no measured time behind it, so it is given a sixtieth of a second.
    double dt = 1.0 / 60.0;
    int minChain = -1, maxChain = -1;
    // The header doesn't advance the counter: frames that don't count still run and draw, but
    // bring the limit no closer.
    for (int frame = 0; !_quit && (limit == 0 || frame < limit);) {
        const Uint64 start = SDL_GetPerformanceCounter();
        Frame(_options.step > 0 ? _options.step : dt);
        // Timing a long chain starts once the chain is there: the boot and the home screen
        // before it are warm-up, and a frame that builds chain tokens is not a frame of play.
        const bool counts = !bench || _options.chain <= 0 || (_chainToppedScene >= 0 && !_chainGrewThisFrame);
        if (counts) ++frame;
        // Saved before Swap, which leaves the contents of the back buffer undefined.
        if (counts && frame == limit && _options.screenshot) SaveScreenshot(*_options.screenshot);
        _window->Swap();
        // Without vsync (offscreen) nothing holds the game back while the rasteriser
        // catches up: frames would queue up without end, and the memory with them. A
        // benchmark counts the drawing itself, not just its queueing.
        if (bench || _window->Offscreen()) _renderer->Gl().Finish();
        if (bench && counts) {
            // Read after Finish, so the time includes the drawing work and not just the calls that
            // queued it.
            times.push_back(static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(frequency));
            updates.push_back(_updateSeconds);
            if (Game::GameSceneMediator* level = ActiveLevelController())
                if (Game::PlayerEntity* player = level->Scene().PlayerEntity()) {
                    const int n = player->TokenCount();
                    // -1 stands for no sample yet, so the first count becomes the minimum. Counts
                    // of 50, 48 and 53 are reported as 48..53.
                    minChain = minChain < 0 ? n : std::min(minChain, n);
                    maxChain = std::max(maxChain, n);
                }
        }
        // Without vsync (offscreen) an interactive run still keeps to 60 frames a second.
        if (!bench && limit == 0 && _window->Offscreen()) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(frequency);
            // A frame that took 6 ms leaves about 10.67 ms, cut to a delay of 10 whole
            // milliseconds.
            if (spent < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        // Covers the whole pass, swap and delay included. The cap means a two-second stall moves
        // the game on by only a quarter of a second, not by one huge step.
        dt = std::min(static_cast<double>(now - last) / static_cast<double>(frequency), 0.25);
        last = now;
    }
    if (_options.screenshot) std::cout << "Saved " << _options.screenshot->string() << "\n";
    if (bench && !times.empty()) {
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        // Picks the sample at q times the count, in milliseconds: of 300 frames the median is
        // index 150 and p95 index 285. The bound keeps the index inside the list.
        auto at = [&](double q) { return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * static_cast<double>(sorted.size())))] * 1000.0; };
        const double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size()) * 1000.0;
        int w = 0, h = 0;
        _window->DrawableSize(w, h);
        std::printf("frames %zu at %dx%d (%s): median %.2f ms, p95 %.2f ms, mean %.2f ms, max %.2f ms; %d meshes, %d shadows\n",
                    sorted.size(), w, h, _renderer->Gl().Describe().c_str(), at(0.5), at(0.95), mean,
                    sorted.back() * 1000.0, _stats.meshes, _stats.shadows);
        // Sorted apart from the frame times, so the two medians may come from different frames.
        // Both lists grow together, so this one isn't empty here either.
        std::sort(updates.begin(), updates.end());
        std::printf("game update (bot, game, scenes) median %.2f ms; the rest is drawing\n",
                    updates[updates.size() / 2] * 1000.0);
        if (maxChain >= 0) std::printf("chain %d..%d tokens while timed\n", minChain, maxChain);
    }
    return 0;
}

}  // namespace Velmora::Apps
