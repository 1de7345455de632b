// Every screen a player meets, on four phone shapes: the boot screen, home (with the
// upgrade cards), the settings, challenge offer, upgrade and level report popups, the
// claimed coins flying to the counter, a run
// with its chain, and the slot machine's win. Each picture is saved for people to look at
// (build/test-output/layout_<screen>_<width>x<height>.png) and checked through the UI
// tree: no text outside the screen or its backing, none under an opaque element drawn
// over it, every button inside the safe area, clear of the banner and of other buttons.
// Through the camera too: the waiting runner stands clear of the upgrade cards, and the
// won stacks (layout_pile_*) leave the slot wheels' pictures in sight. The home screen
// without the cards (upgrades in a popup, layout_steer_*) keeps its hint's words off the
// runner.
#include "render_fixture.h"
#include "ui_layout_checks.h"

#include "apps/desktop/desktop_game.h"
#include "core/popup_controller.h"
#include "game/bots/game_bot.h"
#include "game/finish/finish_block_entity.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_scene_mediator.h"
#include "game/profile/ihyper_casual_preferences_manager.h"
#include "game/runner/player_entity.h"
#include "game/shared/scene_names.h"
#include "game/ui/home_view.h"
#include "game/ui/level_report_popup_view.h"
#include "platform/camera/camera.h"
#include "platform/particles/particle_emitter.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene_system.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "tests/temp_folder.h"

#include <fstream>
#include <functional>
#include <ostream>

namespace Velmora::Apps::Testing {

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;

struct PhoneShape {
    int width, height;
    float topInset, bottomInset;  // pixels the notch and the home bar take
    const char* name;
};

bool Overlap(const Platform::Rect& a, const Platform::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The screen box of what a 3D subtree draws: every shown mesh's bounding box, through the
// main camera, in window pixels. Empty when nothing of it is in front of the camera.
Platform::Rect MeshesOnScreen(DesktopGame& game, const Platform::GameObject& root) {
    const Platform::Camera* camera = nullptr;
    std::vector<Platform::Camera*> cameras;
    game.GameBoot().App().Scenes().FindObjectsOfType(cameras);
    for (const Platform::Camera* c : cameras)
        if (c->GetGameObject().Tag() == "MainCamera") camera = c;
    if (!camera) return {};
    const float k = static_cast<float>(game.GameBoot().GetScreen().Width()) / camera->PixelSize().x;
    std::vector<Platform::MeshRenderer*> meshes;
    root.GetComponentsInChildren(meshes);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Platform::MeshRenderer* mesh : meshes) {
        if (!mesh->Enabled()) continue;
        const Platform::Vector3 half = mesh->MeshSize() * 0.5f;
        const Platform::Transform& t = mesh->GetGameObject().GetTransform();
        for (int corner = 0; corner < 8; ++corner) {
            const Platform::Vector3 local{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                          corner & 4 ? half.z : -half.z};
            const Platform::Vector3 p = camera->WorldToScreenPoint(t.TransformPoint(local));
            if (p.z <= 0) continue;
            x0 = std::min(x0, p.x * k), x1 = std::max(x1, p.x * k);
            y0 = std::min(y0, p.y * k), y1 = std::max(y1, p.y * k);
        }
    }
    return x1 < x0 ? Platform::Rect{} : Platform::Rect{x0, y0, x1 - x0, y1 - y0};
}

std::string ShapeName(const ::testing::TestParamInfo<PhoneShape>& info) { return info.param.name; }
void PrintTo(const PhoneShape& shape, std::ostream* os) { *os << shape.name; }

class ScreenLayoutTest : public ::testing::TestWithParam<PhoneShape> {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        const PhoneShape& shape = GetParam();
        const std::filesystem::path& data = dataFolder.Path();
        const auto remote = data / "remote.json";
        std::ofstream(remote) << RemoteValues();
        DesktopOptions options;
        options.dataDir = data;
        options.remoteConfig = remote;
        options.width = shape.width;
        options.height = shape.height;
        options.step = FrameSeconds;
        game = std::make_unique<DesktopGame>(options);
        game->SetDrawEachFrame(false);  // only the moments photographed are drawn
        Platform::Screen& screen = game->GameBoot().GetScreen();
        screen.SetSafeArea({0, shape.bottomInset, static_cast<float>(shape.width),
                            static_cast<float>(shape.height) - shape.topInset - shape.bottomInset});
    }

    // Upgrades on the home screen: the home screen shows all it can hold.
    virtual const char* RemoteValues() const { return R"({"UpgradeOption": 1})"; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) game->Frame(FrameSeconds);
    }
    void Seconds(double s) { Frames(static_cast<int>(s / FrameSeconds + 0.5)); }

    Game::GameSceneMediator* Level() {
        if (game->GameBoot().App().Scenes().ActiveScene().Name() != Game::SceneNames::GAME) return nullptr;
        Platform::Container* scene = game->GameBoot().ActiveSceneContainer();
        return scene ? scene->TryResolve<Game::GameSceneMediator>() : nullptr;
    }

    // A finger tap at a screen point, through the window as a player's would come.
    void Tap(const Platform::Vector2& p) {
        const int h = game->GameBoot().GetScreen().Height();
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(p.x);
        e.button.y = h - static_cast<int>(p.y);
        game->HandleEvent(e);
        e.type = SDL_MOUSEBUTTONUP;
        game->HandleEvent(e);
    }
    bool TapButton(const std::string& name) {
        std::vector<Platform::Button*> buttons;
        game->GameBoot().App().Scenes().FindObjectsOfType(buttons);
        for (Platform::Button* b : buttons)
            if (b->GetGameObject().Name() == name && b->GetGameObject().ActiveInHierarchy()) {
                Tap(Platform::UiElementRect(b->GetGameObject(), game->GameBoot().GetScreen()).Center());
                return true;
            }
        return false;
    }

    // Saves the picture and checks the layout on screen now.
    void Check(const std::string& screenName) {
        const PhoneShape& shape = GetParam();
        const std::string file = "layout_" + screenName + "_" + std::to_string(shape.width) + "x" +
                                 std::to_string(shape.height) + ".png";
        int w = 0, h = 0;
        auto pixels = game->Screenshot(w, h);
        Picture picture(std::move(pixels), w, h);
        picture.Save(file);
        SCOPED_TRACE(file);
        EXPECT_GT(picture.Variance(), 300.0) << "the screen is (nearly) blank";
        const UiLayoutReport report = CheckUiLayout(game->GameBoot().App().Scenes(), game->GameBoot().GetScreen(),
                                                    game->GetRenderer().GetFont(), game->GetRenderer().IconFont(),
                                                    game->OverlayRects());
        EXPECT_GT(report.labels, 0) << "no text on the screen";
        EXPECT_TRUE(report.problems.empty()) << report.problems.size() << " layout problems:" << report.Text();
    }

    Core::PopupController& Popups() { return Level()->Scene().GetPopupController(); }
    void HideActivePopup() {
        if (Core::BasePopupView* popup = Popups().ActivePopupView()) popup->Hide();
        Seconds(0.4);
    }

    // The scene's home view, once the game scene is up.
    Platform::Rect HomeRect(const char* path) {
        Platform::Transform* t = Level()->Scene().HomeView()->GetTransform().Find(path);
        EXPECT_TRUE(t) << path;
        return t ? Platform::UiElementRect(t->GetGameObject(), game->GameBoot().GetScreen()) : Platform::Rect{};
    }
    Platform::Rect RunnerOnScreen() {
        Game::PlayerEntity* player = Level()->Scene().PlayerEntity();
        Platform::Transform* body = player ? player->GetTransform().Find("Body") : nullptr;
        EXPECT_TRUE(body) << "no runner";
        return body ? MeshesOnScreen(*game, body->GetGameObject()) : Platform::Rect{};
    }
    void WaitForTheLevel() {
        for (int i = 0; i < 60 * 30 && !Level(); ++i) Frames(1);
        ASSERT_TRUE(Level()) << "the game scene never came up";
        Seconds(0.5);
        ASSERT_EQ(Level()->Stage(), Game::GameStage::Idle);
    }

    Velmora::Testing::TempFolder dataFolder;  // the profile and logs; removed after the game has gone
    std::unique_ptr<DesktopGame> game;
};

// The home screen as most players first meet it: upgrades come in a popup after the
// level, so the home screen holds only the steering hint over the waiting runner. Offers
// are on, so the level report shows the progress towards the next one.
class SteerHintLayoutTest : public ScreenLayoutTest {
protected:
    const char* RemoteValues() const override { return R"({"ShowChallengeOffers": true})"; }
};

TEST_P(ScreenLayoutTest, EveryScreenFitsAndReads) {
    Frames(40);
    Check("intro");
    {
        // The boot screen's backdrop fills the whole screen, the notch and the home bar too.
        const Platform::Screen& screen = game->GameBoot().GetScreen();
        const Platform::Rect whole{0, 0, static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
        bool covered = false;
        Platform::ForEachUiObject(game->GameBoot().App().Scenes(), [&](Platform::GameObject& o, const Platform::UiPlace& place) {
            const auto* image = o.GetComponent<Platform::Image>();
            if (place.canvasEnabled && image && image->Enabled() && image->Alpha() >= 0.9f &&
                LayoutDetail::Inside(whole, Platform::UiElementRect(o, screen), 0.5f))
                covered = true;
        });
        EXPECT_TRUE(covered) << "the boot screen leaves part of the screen to the sky";
    }

    WaitForTheLevel();
    if (HasFatalFailure()) return;
    Check("home");
    {
        // The drag hint's hand and its track, and the runner, stand clear of the upgrade cards
        // drawn over them.
        for (const char* hint : {"Drag0/TapIcon", "Drag0/Track"})
            for (const char* card : {"Upgrades/Luck", "Upgrades/Token", "Upgrades/Income"})
                EXPECT_FALSE(Overlap(HomeRect(hint), HomeRect(card))) << hint << " is under " << card;
        // The runner waiting for the first touch stands above the cards, not behind them.
        const Platform::Rect runner = RunnerOnScreen();
        EXPECT_GT(runner.height, 10) << "the runner is not on screen";
        for (const char* card : {"Upgrades/Luck", "Upgrades/Token", "Upgrades/Income"})
            EXPECT_FALSE(Overlap(runner, HomeRect(card)))
                << "the runner " << LayoutDetail::Show(runner) << " stands behind " << card << " "
                << LayoutDetail::Show(HomeRect(card));
    }

    ASSERT_TRUE(TapButton("SettingsButton"));
    Seconds(0.4);
    ASSERT_TRUE(Popups().ActivePopupView()) << "the settings button opened nothing";
    Check("settings");
    ASSERT_TRUE(TapButton("CloseButton"));
    Seconds(0.4);
    ASSERT_FALSE(Popups().ActivePopupView()) << "the settings popup's close button left it open";

    if (TapButton("ShowButton")) {
        Seconds(3.5);  // the lose-it button comes after the remote interval
        ASSERT_TRUE(Popups().ActivePopupView()) << "the new-challenge button opened nothing";
        Check("offer");
        HideActivePopup();
    }

    Popups().ShowPopupView("UpgradePopupView");
    Seconds(0.4);
    Check("upgrade");
    {
        // Bought: the coins are spent, the other cards turn dim and the bought one flourishes.
        Platform::Transform* token = Popups().ActivePopupView()->GetTransform().Find("Panel/Upgrades/Token");
        ASSERT_TRUE(token);
        Tap(Platform::UiElementRect(token->GetGameObject(), game->GameBoot().GetScreen()).Center());
        Seconds(0.3);
        Check("upgrade_bought");
    }
    HideActivePopup();

    Popups().ShowPopupView<Game::LevelReportPopupView>(
        // Figures that multiply up to the coins shown, as a played level's do (income 1).
        "LevelReportPopupView", [](Game::LevelReportPopupView& v) { v.InitWithData(1500, 375, 4); });
    Seconds(2.6);  // the plain claim is revealed after 2.25 s
    Check("report");
    // The plain claim's coins on their way from the button to the counter.
    ASSERT_TRUE(TapButton("ClaimButton"));
    Seconds(0.7);
    std::vector<Platform::ParticleEmitter*> emitters;
    game->GameBoot().App().Scenes().FindObjectsOfType(emitters);
    int flying = 0;
    for (const Platform::ParticleEmitter* e : emitters)
        if (e->Space() == Platform::ParticleSpace::Ui) flying += e->ParticleCount();
    EXPECT_GT(flying, 0) << "no coins fly after the claim";
    Check("coins");
    HideActivePopup();  // before the last coin lands: the claim never completes, the level stays
    ASSERT_EQ(Level()->Stage(), Game::GameStage::Idle) << "closing the popups started the level";

    // The run, played by the greedy bot, and the slot machine's win at its end.
    std::unique_ptr<Game::GameBot> bot = Game::GameBot::Create("greedy");
    bool runChecked = false;
    double finishedAt = -1;
    auto& clock = game->GameBoot().App().GetClock();
    const double start = clock.UnscaledTimeAsDouble();
    while (clock.UnscaledTimeAsDouble() - start < 180) {
        Game::GameSceneMediator* level = Level();
        ASSERT_TRUE(level) << "the level's scene went away before the slot machine";
        Game::PlayerEntity* player = level->Scene().PlayerEntity();
        // Drawn each frame from the chain's tenth token, to know when sparks are on screen.
        game->SetDrawEachFrame(!runChecked && player && player->TokenCount() >= 10);
        bot->Frame(level, game->GameBoot().Input());
        Frames(1);
        // The run is photographed with a chain and a pickup's sparks in the air.
        if (!runChecked && level->Stage() == Game::GameStage::Playing && player && player->TokenCount() >= 10 &&
            game->LastStats().particles > 0) {
            Check("run");
            runChecked = true;
        }
        if (finishedAt < 0 && level->Stage() == Game::GameStage::Finished) finishedAt = clock.UnscaledTimeAsDouble();
        if (finishedAt >= 0 && clock.UnscaledTimeAsDouble() - finishedAt >= 4.4) break;
    }
    EXPECT_TRUE(runChecked) << "the chain never reached 10 tokens with a pickup's sparks in the air";
    ASSERT_GE(finishedAt, 0) << "the level did not reach the slot machine in 180 s";
    Check("slot");
    // The win showers the machine in confetti and sparkles: many particles, one draw per material.
    EXPECT_GT(game->LastStats().particles, 100);
    EXPECT_GE(game->LastStats().particleDrawCalls, 2);
    EXPECT_LE(game->LastStats().particleDrawCalls, 3);
    // The chain is gone into the machine, which shows the run's value: no "$0" floats over
    // the runner or anywhere else.
    std::vector<Platform::TextLabel*> labels;
    game->GameBoot().App().Scenes().FindObjectsOfType(labels);
    for (const Platform::TextLabel* label : labels) {
        if (label->Space() == Platform::TextSpace::World && label->IsActiveAndEnabled() &&
            label->GetGameObject().ActiveInHierarchy()) {
            EXPECT_NE(label->Text(), "$0") << "at " << LayoutDetail::PathOf(label->GetGameObject());
        }
    }

    // Once the won stacks have risen (1 s after the last wheel stops, before the report),
    // the wheels' pictures are still in sight: no stack stands in front of the window.
    while (clock.UnscaledTimeAsDouble() - finishedAt < 5.15) Frames(1);
    ASSERT_FALSE(Popups().ActivePopupView()) << "the report came before the stacks had risen";
    Game::FinishBlockEntity* finish = Level()->Finish();
    ASSERT_TRUE(finish);
    Platform::Transform* window = finish->GetTransform().Find("Cabinet/Window");
    ASSERT_TRUE(window);
    const Platform::Rect pictures = MeshesOnScreen(*game, window->GetGameObject());
    ASSERT_GT(pictures.width, 10) << "the wheels' window is not on screen";
    int stacked = 0;
    for (const auto& holder : finish->SlotMachineResultTransforms()) {
        if (!holder || holder->ChildCount() == 0) continue;
        ++stacked;
        const Platform::Rect stack = MeshesOnScreen(*game, holder->GetGameObject());
        EXPECT_FALSE(Overlap(stack, pictures)) << "the stack on " << holder->GetGameObject().Name() << " "
                                               << LayoutDetail::Show(stack) << " hides the wheels "
                                               << LayoutDetail::Show(pictures);
    }
    EXPECT_GT(stacked, 0) << "no won tokens were stacked";
    Check("pile");
}

TEST_P(SteerHintLayoutTest, TheHintsWordsStandClearOfTheRunner) {
    WaitForTheLevel();
    if (HasFatalFailure()) return;
    Check("steer");
    const Platform::Rect runner = RunnerOnScreen();
    EXPECT_GT(runner.height, 10) << "the runner is not on screen";
    const Platform::Rect words = HomeRect("Drag1/Label");
    EXPECT_FALSE(Overlap(runner, words)) << "the hint's words " << LayoutDetail::Show(words) << " are written over the runner "
                                         << LayoutDetail::Show(runner);

    // Two levels' shares towards the next offer, this level's among them, as the level's
    // end adds it before the report: the bar and the offer's icon fill part way.
    auto& profile = game->GameBoot().Root().Resolve<Game::IHyperCasualPreferencesManager>();
    profile.IncreaseChallengeOfferProgressionRatio(0.6f);
    Popups().ShowPopupView<Game::LevelReportPopupView>(
        "LevelReportPopupView", [](Game::LevelReportPopupView& v) { v.InitWithData(1500, 375, 4); });
    Seconds(2.6);
    auto* report = dynamic_cast<Game::LevelReportPopupView*>(Popups().ActivePopupView());
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->_progressionPanelGo->ActiveSelf()) << "no offer is pending: the progress is not shown";
    Check("report_progress");
}

const auto PhoneShapes = ::testing::Values(PhoneShape{540, 960, 0, 0, "Portrait540x960"},
                                           PhoneShape{390, 844, 47, 34, "TallPhone390x844"},
                                           PhoneShape{720, 1560, 80, 48, "TallPhone720x1560"},
                                           PhoneShape{768, 1024, 0, 0, "Tablet768x1024"});
INSTANTIATE_TEST_SUITE_P(PhoneShapes, ScreenLayoutTest, PhoneShapes, ShapeName);
INSTANTIATE_TEST_SUITE_P(PhoneShapes, SteerHintLayoutTest, PhoneShapes, ShapeName);

}  // namespace

}  // namespace Velmora::Apps::Testing
