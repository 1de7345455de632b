// The desktop game offscreen: it boots like the headless runner, draws the intro and the
// game scene, and turns window input into finger input.
#include "render_fixture.h"

#include "apps/desktop/desktop_game.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_scene_mediator.h"
#include "game/flow/loading_view.h"
#include "game/levels/level_loader_system.h"
#include "game/shared/scene_names.h"
#include "game/ui/home_view.h"
#include "game/ui/settings_popup_view.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_element_rect.h"
#include "platform/ui/ui_hit_tester.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace Velmora::Apps::Testing {

namespace {
std::filesystem::path FreshDataDir() {
    char pattern[] = "/tmp/velmora-desktop-test-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("Cannot create a temporary data folder");
    return pattern;
}

DesktopOptions Offscreen(bool showcase = false) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    DesktopOptions o;
    o.dataDir = FreshDataDir();
    o.step = 1.0 / 60.0;
    o.showcase = showcase;
    return o;
}

Picture Shot(DesktopGame& game) {
    int w = 0, h = 0;
    auto pixels = game.Screenshot(w, h);
    return Picture(std::move(pixels), w, h);
}

// A left click at a point of the game's screen (y up), through the window's events.
void Click(DesktopGame& game, Platform::Vector2 at) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(960 - at.y);
    game.HandleEvent(e);
    game.Frame(1.0 / 60.0);
    e.type = SDL_MOUSEBUTTONUP;
    game.HandleEvent(e);
    game.Frame(1.0 / 60.0);
}

bool RunUntilGameScene(DesktopGame& game, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        game.Frame(1.0 / 60.0);
        if (game.GameBoot().App().Scenes().ActiveScene().Name() == Game::SceneNames::GAME) return true;
    }
    return false;
}
}  // namespace

TEST(DesktopGame, BootScreenShowsTheGameNameOverABarThatFills) {
    DesktopGame game(Offscreen());
    auto& scenes = game.GameBoot().App().Scenes();
    auto findLabel = [&](const std::string& text) -> Platform::TextLabel* {
        std::vector<Platform::TextLabel*> labels;
        scenes.FindObjectsOfType(labels);
        for (Platform::TextLabel* l : labels)
            if (l->Text() == text && l->GetGameObject().ActiveInHierarchy()) return l;
        return nullptr;
    };
    std::vector<Game::LoadingView*> views;
    for (int i = 0; i < 10; ++i) game.Frame(1.0 / 60.0);
    ASSERT_EQ(scenes.ActiveScene().Name(), Game::SceneNames::QUILLON_INTRO);
    scenes.FindObjectsOfType(views);
    ASSERT_EQ(views.size(), 1u);
    Platform::Image* fill = views[0]->_loadingImage.Get();
    ASSERT_TRUE(fill);
    const float early = fill->FillAmount();
    for (int i = 0; i < 50; ++i) game.Frame(1.0 / 60.0);
    ASSERT_EQ(scenes.ActiveScene().Name(), Game::SceneNames::QUILLON_INTRO);
    EXPECT_GT(fill->FillAmount(), early + 0.2f) << "the loading bar does not fill";
    EXPECT_LT(fill->FillAmount(), 1.0f);

    const Picture p = Shot(game);
    p.Save("intro.png");
    ASSERT_EQ(p.Width(), 540);
    ASSERT_EQ(p.Height(), 960);
    // The game's name in large letters over the middle of the screen.
    Platform::TextLabel* name = findLabel("VELMORA");
    ASSERT_TRUE(name) << "the boot screen does not name the game";
    const Platform::Rect nameRect = Platform::UiElementRect(name->GetGameObject(), game.GameBoot().GetScreen());
    EXPECT_GT(nameRect.height, 60);
    EXPECT_GT(p.Count(static_cast<int>(nameRect.x), static_cast<int>(nameRect.y), static_cast<int>(nameRect.width),
                      static_cast<int>(nameRect.height), NearWhite),
              800)
        << "the name is not drawn where its label is";
    // The filled part of the bar is drawn, the rest of it not yet.
    const Platform::Rect bar = Platform::UiElementRect(fill->GetGameObject(), game.GameBoot().GetScreen());
    auto gold = [](Rgb c) { return c.r > 200 && c.g > 160 && c.b < 140; };
    const int y = static_cast<int>(bar.Center().y);
    EXPECT_TRUE(gold(p.At(static_cast<int>(bar.x + bar.width * fill->FillAmount() * 0.5f), y)));
    EXPECT_FALSE(gold(p.At(static_cast<int>(bar.x + bar.width * (fill->FillAmount() + 1) * 0.5f), y)));
}

TEST(DesktopGame, ReachesTheGameSceneAndDrawsItThroughItsCamera) {
    DesktopGame game(Offscreen(true));
    ASSERT_TRUE(RunUntilGameScene(game, 60 * 30)) << "the intro never handed over to the game";
    for (int i = 0; i < 5; ++i) game.Frame(1.0 / 60.0);
    const Picture p = Shot(game);
    p.Save("game.png");
    EXPECT_TRUE(game.LastStats().hasCamera);
    // The showcase content is drawn through the game scene's own camera.
    EXPECT_GT(game.LastStats().meshes, 10);
    EXPECT_GT(game.LastStats().shadows, 5);
    EXPECT_GT(p.Variance(), 800.0);
    EXPECT_GT(p.Count(0, 0, 540, 960, Reddish), 500);
}

// Window y grows down, the game's screen y grows up: a press at the window's top must
// reach the game near the top of its screen.
// A designer's preview: the first level on screen, and the one after it, is the level asked
// for, whatever the profile's level number; an id the game has no level for is refused
// with the ids there are, before a window opens.
TEST(DesktopGame, LevelOptionOpensStraightOnThatLevelAndReplaysIt) {
    DesktopOptions options = Offscreen();
    options.level = 13;
    DesktopGame game(options);
    ASSERT_TRUE(RunUntilGameScene(game, 600));
    auto loader = [&]() -> const Game::LevelLoaderSystem& {
        return game.GameBoot().ActiveSceneContainer()->Resolve<Game::GameSceneMediator>().LevelLoaderSystem();
    };
    EXPECT_EQ(loader().LevelId(), 13);
    EXPECT_EQ(loader().LevelIndex(), 1);
    // The next level number (the debug key D) plays it again.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_d;
    game.HandleEvent(key);
    for (int i = 0; i < 30 && loader().LevelIndex() == 1; ++i) game.Frame(1.0 / 60.0);
    EXPECT_EQ(loader().LevelIndex(), 2);
    EXPECT_EQ(loader().LevelId(), 13);

    for (const int32_t unknown : {0, 20, -1}) {
        DesktopOptions bad = Offscreen();
        bad.level = unknown;
        try {
            DesktopGame refused(bad);
            ADD_FAILURE() << "level id " << unknown << " was accepted";
        } catch (const std::invalid_argument& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("no level with id " + std::to_string(unknown)), std::string::npos) << what;
            EXPECT_NE(what.find("1, 2, 3"), std::string::npos) << what;
        }
    }
}

TEST(DesktopGame, MouseDragBecomesAFingerWithScreenCoordinates) {
    DesktopGame game(Offscreen());
    std::vector<Platform::Vector2> downs, ups;
    int updates = 0;
    game.GameBoot().Input().OnFingerDown.Add([&](const Platform::Finger& f) { downs.push_back(f.ScreenPosition); });
    game.GameBoot().Input().OnFingerUpdate.Add([&](const Platform::Finger&) { ++updates; });
    game.GameBoot().Input().OnFingerUp.Add([&](const Platform::Finger& f) { ups.push_back(f.ScreenPosition); });
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 60;
    game.HandleEvent(e);
    game.Frame(1.0 / 60.0);
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 160;
    e.motion.y = 60;
    game.HandleEvent(e);
    game.Frame(1.0 / 60.0);
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 160;
    e.button.y = 60;
    game.HandleEvent(e);
    game.Frame(1.0 / 60.0);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_FLOAT_EQ(downs[0].x, 100);
    EXPECT_FLOAT_EQ(downs[0].y, 960 - 60);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_FLOAT_EQ(ups[0].x, 160);
    EXPECT_GE(updates, 3);
}

TEST(DesktopGame, FullScreenAdShowsACloseButtonThatClosesIt) {
    DesktopGame game(Offscreen());
    auto& ads = game.GameBoot().AdSdk();
    // Let the stand-in network start and fill an interstitial.
    for (int i = 0; i < 60 * 8 && !ads.IsInterstitialReady(); ++i) {
        if (i == 60 * 2) ads.LoadInterstitial();
        game.Frame(1.0 / 60.0);
    }
    if (!ads.IsInterstitialReady()) GTEST_SKIP() << "the stand-in network gave no interstitial with this seed";
    ads.ShowInterstitial();
    for (int i = 0; i < 5; ++i) game.Frame(1.0 / 60.0);
    ASSERT_TRUE(ads.Screen().OnScreen);
    const Picture p = Shot(game);
    p.Save("interstitial.png");
    // The close button: a white disc in the top-right corner.
    EXPECT_TRUE(NearWhite(p.At(540 - 46 + 12, 960 - 46)));
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 540 - 46;
    e.button.y = 46;
    game.HandleEvent(e);
    e.type = SDL_MOUSEBUTTONUP;
    game.HandleEvent(e);
    for (int i = 0; i < 5; ++i) game.Frame(1.0 / 60.0);
    EXPECT_FALSE(ads.Screen().OnScreen);
}

}  // namespace Velmora::Apps::Testing

namespace Velmora::Apps::Testing {

// F1 opens the debug panel over the game; the frame-rate switch in it shows the readout.
TEST(DesktopGame, F1OpensTheDebugPanelOverTheGame) {
    DesktopGame game(Offscreen());
    game.Frame(1.0 / 60.0);
    const Picture before = Shot(game);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F1;
    game.HandleEvent(e);
    for (int i = 0; i < 3; ++i) game.Frame(1.0 / 60.0);
    const Picture after = Shot(game);
    after.Save("debug_panel.png");
    auto differs = [&](int x, int y) {
        const Rgb a = before.At(x, y), b = after.At(x, y);
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
    };
    int changed = 0;
    for (int y = 960 - 300; y < 960 - 20; y += 10)
        for (int x = 20; x < 300; x += 10) changed += differs(x, y) ? 1 : 0;
    EXPECT_GT(changed, 200);
}

}  // namespace Velmora::Apps::Testing

namespace Velmora::Apps::Testing {

// With the settings popup open, a click beside its panel lands on the dimmed background
// that is drawn there, and the level behind it does not start.
TEST(DesktopGame, AClickOnTheSettingsPopupsDimmedBackgroundLeavesTheLevelIdle) {
    DesktopGame game(Offscreen());
    ASSERT_TRUE(RunUntilGameScene(game, 60 * 30)) << "the intro never handed over to the game";
    for (int i = 0; i < 10; ++i) game.Frame(1.0 / 60.0);
    auto& boot = game.GameBoot();
    auto& mediator = boot.ActiveSceneContainer()->Resolve<Game::GameSceneMediator>();
    Game::HomeView* home = mediator.Scene().HomeView();
    ASSERT_TRUE(home && home->_settingsButton);
    const Platform::Rect button = Platform::UiElementRect(home->_settingsButton->GetGameObject(), boot.GetScreen());
    Click(game, button.Center());
    for (int i = 0; i < 30; ++i) game.Frame(1.0 / 60.0);
    auto& popups = mediator.Scene().GetPopupController();
    ASSERT_NE(dynamic_cast<Game::SettingsPopupView*>(popups.ActivePopupView()), nullptr) << "the settings popup is up";

    const Platform::Image* dim = mediator.Scene().PopupCanvas().GetComponent<Platform::Image>();
    auto& hits = boot.Root().Resolve<Platform::UiHitTester>();
    const Platform::Vector2 beside{30, 120};  // low on the left, clear of the panel
    ASSERT_EQ(hits.Raycast(beside).element, dim);
    const Picture p = Shot(game);
    p.Save("settings_popup.png");
    Click(game, beside);
    for (int i = 0; i < 30; ++i) game.Frame(1.0 / 60.0);
    EXPECT_EQ(mediator.Stage(), Game::GameStage::Idle);
    EXPECT_NE(dynamic_cast<Game::SettingsPopupView*>(popups.ActivePopupView()), nullptr);
}

// SDL's audio driver for one test, put back afterwards.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        if (const char* before = std::getenv("SDL_AUDIODRIVER")) _before = before;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (_before)
            setenv("SDL_AUDIODRIVER", _before->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::optional<std::string> _before;
};

// SDL's dummy sound card takes the place of a real one: the game plays on the mixer.
TEST(DesktopGame, PlaysItsSoundsOnTheSoundCardWhereThereIsOne) {
    AudioDriver dummy("dummy");
    DesktopGame game(Offscreen());
    ASSERT_NE(game.Audio(), nullptr) << "SDL's dummy audio driver should open";
    EXPECT_NE(game.Audio()->Mixer().Find("PlayLoop"), Platform::NoSound);
    EXPECT_NE(game.Audio()->Mixer().Find("ChipCollected"), Platform::NoSound);
    ASSERT_TRUE(RunUntilGameScene(game, 60 * 30));
    for (int i = 0; i < 5; ++i) game.Frame(1.0 / 60.0);
    EXPECT_EQ(game.Audio()->Mixer().DroppedCommands(), 0u) << "the audio thread takes the plays";
}

// A machine without sound (an offscreen CI box): no error, the game plays on silently.
TEST(DesktopGame, WithoutASoundCardTheGamePlaysOnSilently) {
    AudioDriver none("no-such-driver");
    DesktopGame game(Offscreen());
    EXPECT_EQ(game.Audio(), nullptr);
    ASSERT_TRUE(RunUntilGameScene(game, 60 * 30));
    EXPECT_EQ(game.GameBoot().SilentAudio().PlayingMusic(), "PlayLoop");
}

}  // namespace Velmora::Apps::Testing
