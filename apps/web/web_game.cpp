/*
 * Runs the game inside a page by joining the canvas, input events, audio and browser storage to
 * the game, its renderer and the shell. The constructor sets these up in dependency order, and the
 * destructor takes them down with the users of a resource going before it. Frame then measures
 * time, matches the canvas to the page, advances the game and draws, while the input handlers turn
 * page points into screen pixels for the shell. Status reads the same live objects to describe the
 * current moment as JSON, using the timings that Frame has stored.
 */
#include "apps/web/web_game.h"

#include "apps/web/browser_storage.h"
#include "apps/render/scene_renderer.h"
#include "game/bots/greedy_bot.h"
#include "game/challenges/base_challenge_entity.h"
#include "game/finish/finish_block_entity.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_scene_mediator.h"
#include "game/shared/scene_names.h"
#include "game/profile/ihyper_casual_preferences_manager.h"
#include "game/runner/player_entity.h"
#include "game/ui/level_report_popup_view.h"
#include "platform/camera/camera.h"
#include "platform/scene/scene_system.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace Velmora::Apps {

namespace {
// The page's file system lasts as long as the page; the profile's text is kept in the
// browser's storage under this key and written back here before the game starts.
constexpr const char* DataDir = "/data";
constexpr const char* ProfileKey = "velmora/prefs.json";
constexpr size_t FrameTimesKept = 20000;
// Phone browsers lay pages out at about 160 CSS pixels an inch: with it the screen's dpi
// makes the finger's steering the same length of drag at any device pixel ratio.
constexpr double CssPixelsPerInch = 160.0;

// Takes the list by value so that sorting leaves the caller's samples in order. The index is q
// times the count, cut to a whole number and capped at the last element: four values at 0.5 give
// index 2, the upper of the two middle ones.
float Percentile(std::vector<float> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(q * static_cast<double>(values.size())))];
}

// Once the list is full, later samples are dropped rather than replacing old ones, so the figures
// describe the first 20000 frames after a reset, about five and a half minutes at 60 frames a
// second.
void Keep(std::vector<float>& list, float value) {
    if (list.size() < FrameTimesKept) list.push_back(value);
}
}  // namespace

WebGame::WebGame(const std::string& canvas) : _canvas(canvas) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    _context = emscripten_webgl_create_context(_canvas.c_str(), &attributes);
    if (_context <= 0)
        throw std::runtime_error("This browser gives no WebGL2 context on " + _canvas + " (error " +
                                 std::to_string(static_cast<long>(_context)) + ")");
    // The renderer's GL calls act on the current context, so this has to come before the renderer
    // is built.
    emscripten_webgl_make_context_current(_context);
    // Fills in the width, height and dpi that the boot options copy below. The game does not exist
    // yet, so the part that updates its screen is skipped.
    SyncCanvasSize();
    _renderer = std::make_unique<Render::Renderer>(
        [](const char* name) { return emscripten_webgl_get_proc_address(name); }, Render::GlFlavour::Es,
        Render::Renderer::Settings{VELMORA_ASSET_ROOT, {}});

    std::filesystem::create_directories(DataDir);
    const std::filesystem::path profile = std::filesystem::path(DataDir) / Game::GameBootstrap::ProfileFileName;
    // A failed write here is only logged, and startup carries on. With nothing kept in the
    // browser, no file is written at all.
    if (const auto kept = BrowserStorage::Read(ProfileKey)) {
        std::ofstream out(profile, std::ios::binary | std::ios::trunc);
        out.write(kept->data(), static_cast<std::streamsize>(kept->size()));
        if (!out) std::cerr << "velmora: the kept profile could not be put back in " << profile << "\n";
    }

    Game::GameBootstrap::Options boot;
    boot.launch.dataDir = DataDir;
    boot.launch.assetRoot = VELMORA_ASSET_ROOT;
    // The page clock in microseconds varies the seed between visits, and setting the lowest bit
    // means it can't be zero.
    boot.launch.seed = static_cast<uint64_t>(emscripten_get_now() * 1000.0) | 1u;
    boot.launch.headless = false;
    boot.ads.seed = boot.launch.seed;
    boot.ads.closesByItself = false;  // the player closes full-screen ads with the shell's button
    boot.screenWidth = _width;
    boot.screenHeight = _height;
    boot.screenDpi = _dpi;
    std::string noSound;
    // Opened before the game because the boot options carry a raw pointer to its mixer. That
    // pointer is also why the output must outlive the game.
    _audio = WebAudioOutput::Open(noSound);
    if (_audio)
        boot.audio = &_audio->Mixer();
    else
        std::cerr << noSound << "; the game plays without sound\n";
    _game = std::make_unique<Game::GameBootstrap>(boot);
    // Copies the flushed profile text into the browser's storage, since the file under the data
    // directory vanishes with the page. A refusal is logged and play goes on.
    _game->ProfileStore().SetFlushListener([](const std::string& text) {
        std::string problem;
        if (!BrowserStorage::Write(ProfileKey, text, problem))
            std::cerr << "velmora: the browser did not keep the profile (" << problem
                      << "); it lasts until the page closes\n";
    });
    _shell = std::make_unique<GameShell>(*_game, *_renderer);
    _game->Boot();

    // The handlers receive this object as a raw pointer and use the shell at once, so they are
    // registered last. If an earlier step throws, no handler is left pointing at a half-built
    // object.
    const char* target = _canvas.c_str();
    emscripten_set_touchstart_callback(target, this, EM_TRUE, &WebGame::OnTouch);
    emscripten_set_touchmove_callback(target, this, EM_TRUE, &WebGame::OnTouch);
    emscripten_set_touchend_callback(target, this, EM_TRUE, &WebGame::OnTouch);
    emscripten_set_touchcancel_callback(target, this, EM_TRUE, &WebGame::OnTouch);
    emscripten_set_mousedown_callback(target, this, EM_TRUE, &WebGame::OnMouse);
    // Moves and the release count outside the canvas too, so a drag off its edge ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebGame::OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebGame::OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebGame::OnKey);
}

WebGame::~WebGame() {
    // The shell was built from references to the game and the renderer, so it goes before both.
    // The audio output follows the game that holds its mixer, and the context goes last because
    // the renderer's GL objects belong to it.
    _aim.reset();
    _shell.reset();
    _game.reset();  // the scenes go before the GL objects that drew them
    _audio.reset();
    _renderer.reset();
    if (_context > 0) emscripten_webgl_destroy_context(_context);
}

// Runs on each frame, so resizing, rotating or zooming the page takes effect without a resize
// event. A canvas of 390 by 844 CSS pixels at ratio 3 becomes 1170 by 2532 device pixels at 480
// dpi.
void WebGame::SyncCanvasSize() {
    emscripten_get_element_css_size(_canvas.c_str(), &_cssWidth, &_cssHeight);
    // A hidden or collapsed canvas can measure zero, and these sizes are divisors in the
    // conversions between page points and screen pixels.
    _cssWidth = std::max(_cssWidth, 1.0);
    _cssHeight = std::max(_cssHeight, 1.0);
    const double ratio = std::max(emscripten_get_device_pixel_ratio(), 1.0);
    _dpi = static_cast<float>(CssPixelsPerInch * ratio);
    const int w = std::max(1, static_cast<int>(std::lround(_cssWidth * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(_cssHeight * ratio)));
    // Setting a canvas's size clears it even when the numbers are the same, so this happens only
    // on a real change.
    if (w != _width || h != _height) {
        _width = w;
        _height = h;
        emscripten_set_canvas_element_size(_canvas.c_str(), w, h);
    }
    if (_game) {
        auto& screen = _game->GetScreen();
        if (screen.Width() != w || screen.Height() != h) screen.SetSize(w, h);
        screen.SetDpi(_dpi);
    }
}

// With a canvas 844 points high and 2532 pixels tall, a point at the top edge (0) maps to 2532 and
// one at the bottom edge (844) maps to 0.
Platform::Vector2 WebGame::ToScreen(double cssX, double cssY) const {
    // The page's points run down from the top; the game's screen pixels up from the bottom.
    return {static_cast<float>(cssX * _width / _cssWidth), static_cast<float>((_cssHeight - cssY) * _height / _cssHeight)};
}

EM_BOOL WebGame::OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto& game = *static_cast<WebGame*>(self);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event also lists fingers that are resting unchanged, and those must not produce
        // pointer calls.
        if (!t.isChanged) continue;
        const Platform::Vector2 p = game.ToScreen(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
        // Masking to 30 bits and adding one keeps the id between 1 and 1073741824, which fits an
        // int and leaves 0 for the mouse. Identifier 0 becomes 1.
        const int id = static_cast<int>(t.identifier & 0x3fffffff) + 1;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (game._touchId >= 0 || game._mouseDown) continue;  // one finger
            game._touchId = t.identifier;
            game._shell->PointerDown(id, p);
        } else if (t.identifier == game._touchId) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                game._shell->PointerMoved(id, p);
            } else {
                // A cancelled touch arrives here as well as a lifted one, so an interrupted drag
                // still releases the pointer and frees the slot for the next finger.
                game._touchId = -1;
                game._shell->PointerUp(id, p);
            }
        }
    }
    return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
}

EM_BOOL WebGame::OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto& game = *static_cast<WebGame*>(self);
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    // The mouse waits while a finger is down, just as a new touch is ignored during a mouse drag,
    // so the shell follows one pointer at a time.
    if (game._touchId >= 0) return EM_FALSE;
    // The canvas fills the page from its corner, so page points are canvas points.
    const Platform::Vector2 p = game.ToScreen(static_cast<double>(e->clientX), static_cast<double>(e->clientY));
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        game._mouseDown = true;
        game._shell->PointerDown(0, p);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        // Moves come from the whole window, so those without a press that began on the canvas are
        // left to the page.
        if (!game._mouseDown) return EM_FALSE;
        game._shell->PointerMoved(0, p);
    } else if (game._mouseDown) {
        game._mouseDown = false;
        game._shell->PointerUp(0, p);
    }
    return EM_TRUE;
}

EM_BOOL WebGame::OnKey(int, const EmscriptenKeyboardEvent* e, void* self) {
    auto& game = *static_cast<WebGame*>(self);
    // Only a single-byte key passes: "a" does, while names such as "Enter" and characters that
    // take several bytes do not. Held-down repeats and browser shortcuts with a modifier are
    // skipped too.
    if (e->repeat || e->ctrlKey || e->altKey || e->metaKey || e->key[0] == '\0' || e->key[1] != '\0') return EM_FALSE;
    game._shell->CheatKey(e->key[0]);
    return EM_FALSE;
}

// Gives null outside the game scene or when that scene has no container, so callers must test the
// result.
Game::GameSceneMediator* WebGame::ActiveLevelController() const {
    if (_game->App().Scenes().ActiveScene().Name() != Game::SceneNames::GAME) return nullptr;
    Platform::Container* scene = _game->ActiveSceneContainer();
    return scene ? scene->TryResolve<Game::GameSceneMediator>() : nullptr;
}

void WebGame::Frame(double nowMs) {
    // The first frame has no predecessor and counts as a sixtieth of a second. Later steps are
    // held to a quarter second, so after ten seconds in a hidden tab the game advances 0.25 s,
    // while the interval list still records the full 10000 ms.
    const double seconds = _lastNow < 0 ? 1.0 / 60.0 : std::clamp((nowMs - _lastNow) / 1000.0, 0.0, 0.25);
    if (_lastNow >= 0) Keep(_intervals, static_cast<float>(nowMs - _lastNow));
    _lastNow = nowMs;
    SyncCanvasSize();
    _game->App().Frame(seconds);
    _renderer->DrawFrame(_game->App().Scenes(), _game->GetScreen(), _width, _height);
    // The overlays get both this step and the previous frame's, so the stored value may be updated
    // only after this call.
    _shell->DrawOverlays(seconds, _lastFrameSeconds);
    _lastFrameSeconds = static_cast<float>(seconds);
    // Covers resizing, game update and drawing as measured on the page's own thread, and relies on
    // nowMs being read just before Frame was called.
    Keep(_work, static_cast<float>(emscripten_get_now() - nowMs));
}

void WebGame::ResetFrameTimes() {
    _intervals.clear();
    _work.clear();
}

std::string WebGame::Status() {
    nlohmann::json status = {{"scene", _game->App().Scenes().ActiveScene().Name()},
                             {"width", _width},
                             {"height", _height},
                             {"frames", _intervals.size()},
                             {"frameMedianMs", Percentile(_intervals, 0.5)},
                             {"frameP95Ms", Percentile(_intervals, 0.95)},
                             {"workMedianMs", Percentile(_work, 0.5)},
                             {"workP95Ms", Percentile(_work, 0.95)}};
    // The shell's overlays (review prompt first, when open) in page points from the top left.
    nlohmann::json overlays = nlohmann::json::array();
    // A rectangle's y is its bottom edge, so its height is subtracted as well to reach the top. In
    // 2532 pixels shown over 844 points, y 2232 with height 150 leaves 150 pixels above, which is
    // 50 points.
    for (const Platform::Rect& r : _shell->OverlayRects())
        overlays.push_back({{"x", r.x * _cssWidth / _width},
                            {"y", (_height - r.y - r.height) * _cssHeight / _height},
                            {"width", r.width * _cssWidth / _width},
                            {"height", r.height * _cssHeight / _height}});
    status["overlays"] = overlays;
    status["reviewOpen"] = _shell->ReviewOpen();
    auto& profile = _game->Root().Resolve<Game::IHyperCasualPreferencesManager>();
    status["levelIndex"] = profile.LevelIndex();
    status["coins"] = profile.Coins();
    // The fields below exist only while a level is on, and some need a runner or a finish too, so
    // a reader of the JSON must allow for missing keys.
    if (Game::GameSceneMediator* level = ActiveLevelController()) {
        status["stage"] = static_cast<int>(level->Stage());
        Game::PlayerEntity* player = level->Scene().PlayerEntity();
        status["tokens"] = player ? player->TokenCount() : 0;
        if (player) {
            const Platform::Vector3 at = player->GetTransform().Position();
            status["runnerX"] = at.x;
            // Where a greedy player would steer now: the chips or the bet box just ahead.
            if (!_aim) _aim = std::make_unique<Game::GreedyBot>();
            status["aimX"] = _aim->ChooseTargetX(*level);
            // The runner's middle on the page, in points from the top left (none behind the camera).
            if (const Platform::Camera* camera = Render::SceneRenderer::FindMainCamera(_game->App().Scenes())) {
                const Platform::Vector3 p = camera->WorldToScreenPoint(at + Platform::Vector3{0, 1, 0});
                if (p.z > 0)
                    status["runnerOnPage"] = {{"x", p.x * _cssWidth / _width}, {"y", (_height - p.y) * _cssHeight / _height}};
            }
        }
        std::vector<Game::BaseChallengeEntity*> challenges;
        _game->App().Scenes().FindObjectsOfType(challenges);
        int started = 0;
        for (Game::BaseChallengeEntity* challenge : challenges) {
            const Game::ChallengeRecord r = challenge->Record();
            if (!r.started) continue;
            ++started;
            // The key is absent when no challenge is running, and if several were, the last one in
            // the list would be reported.
            if (!r.finished) status["challengePlaying"] = r.type;
        }
        status["challengesStarted"] = started;
        // The chips in the bet boxes of the challenges not yet settled: the chain drops them
        // in ahead of the runner, before it touches a box and starts the challenge.
        int bet = 0;
        // Challenges that have not started count as well. Bets of 3 and 2 in an unfinished
        // challenge and 4 in a finished one give 5.
        for (Game::BaseChallengeEntity* challenge : challenges) {
            const Game::ChallengeRecord r = challenge->Record();
            if (r.finished) continue;
            for (const auto& [lens, tokens] : r.betsByLens) bet += tokens;
        }
        status["tokensBet"] = bet;
        // The chips the chain carried into the slot machine: the report's token count.
        if (const Game::FinishBlockEntity* finish = level->Finish()) status["finishTokens"] = finish->TokenAmount();
        auto* popup = level->Scene().GetPopupController().ActivePopupView();
        // With no popup open the cast of a null pointer gives null, so this reads false.
        status["levelReport"] = dynamic_cast<Game::LevelReportPopupView*>(popup) != nullptr;
    }
    return status.dump();
}

}  // namespace Velmora::Apps
