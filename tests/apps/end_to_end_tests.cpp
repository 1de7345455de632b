// Level 1 from boot to the level report, offscreen, played by the greedy bot at a fixed
// 1/60 s a frame. Pictures are taken at the four moments a player sees most — the home
// screen, the run with a chain, the slot machine spinning, the report over the dimmed
// level — and each is checked for what the moment must show, with tolerances, never
// byte for byte. The pictures are kept in the test output folder for people to look at.
#include "render_fixture.h"

#include "apps/desktop/desktop_game.h"
#include "core/popup_controller.h"
#include "game/bots/game_bot.h"
#include "game/finish/finish_block_entity.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_scene_mediator.h"
#include "game/runner/player_entity.h"
#include "game/shared/scene_names.h"
#include "game/ui/game_view.h"
#include "game/ui/level_report_popup_view.h"
#include "platform/camera/camera.h"
#include "platform/scene/scene_system.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>

namespace Velmora::Apps::Testing {

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;
constexpr int HomeFrames = 30;            // the home screen stays this long before the bot's first touch
constexpr int ChainForPicture = 10;
constexpr double SpinPictureDelay = 2.0;  // seconds after the finish: mid-way through the 4 s spin
constexpr double ReportPictureDelay = 2.6;  // after the report comes: its claim buttons are revealed
constexpr double LevelLimitSeconds = 180;

struct Shot {
    std::optional<Picture> picture;
    Platform::Rect coinLabel{};  // where the HUD's coin label is, in screen pixels
};

struct LevelOneRun {
    Shot home, running, slot, report;
    Platform::Rect reportPanel{};
    int chainAtRunningShot = 0;
    std::optional<Platform::Vector3> runnerOnScreen;  // the runner through the main camera, at the running shot
    bool wheelsTurningAtSlotShot = false;
    int stageAtSlotShot = -1;
    std::string failure;  // why the run stopped short, if it did
};

std::filesystem::path FreshDataDir() {
    char pattern[] = "/tmp/velmora-e2e-test-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("Cannot create a temporary data folder");
    return pattern;
}

Game::GameSceneMediator* LevelController(DesktopGame& game) {
    if (game.GameBoot().App().Scenes().ActiveScene().Name() != Game::SceneNames::GAME) return nullptr;
    Platform::Container* scene = game.GameBoot().ActiveSceneContainer();
    return scene ? scene->TryResolve<Game::GameSceneMediator>() : nullptr;
}

Platform::Rect RectOf(const Platform::Component& c, const Platform::Screen& screen) {
    const auto* rect = c.GetGameObject().GetComponent<Platform::RectTransform>();
    if (!rect) throw std::runtime_error(c.GetGameObject().Name() + " has no RectTransform");
    return rect->ScreenRect(screen);
}

Shot Take(DesktopGame& game, Game::GameSceneMediator& level, const std::string& file) {
    int w = 0, h = 0;
    auto pixels = game.Screenshot(w, h);
    Shot shot;
    shot.picture.emplace(std::move(pixels), w, h);
    shot.picture->Save(file);
    if (Platform::TextLabel* label = level.GetGameView()._coinsTMP.Get())
        shot.coinLabel = RectOf(*label, game.GameBoot().GetScreen());
    return shot;
}

// The wheels' rotations, to tell a spinning machine from one at rest.
std::vector<Platform::Quaternion> WheelRotations(Game::GameSceneMediator& level) {
    std::vector<Platform::Quaternion> out;
    if (Game::FinishBlockEntity* finish = level.Finish())
        for (const char* path : {"Cabinet/Wheels/Wheel0", "Cabinet/Wheels/Wheel1", "Cabinet/Wheels/Wheel2"})
            if (Platform::Transform* wheel = finish->GetTransform().Find(path)) out.push_back(wheel->Rotation());
    return out;
}

std::optional<Platform::Vector3> OnScreen(DesktopGame& game, const Platform::Vector3& world) {
    std::vector<Platform::Camera*> cameras;
    game.GameBoot().App().Scenes().FindObjectsOfType(cameras);
    for (Platform::Camera* camera : cameras)
        if (camera->GetGameObject().Tag() == "MainCamera") {
            // The camera may think in another pixel size than the window's; the aspect is the same.
            Platform::Vector3 p = camera->WorldToScreenPoint(world);
            const float k = static_cast<float>(game.GameBoot().GetScreen().Width()) / camera->PixelSize().x;
            return Platform::Vector3{p.x * k, p.y * k, p.z};
        }
    return std::nullopt;
}

bool Turned(const std::vector<Platform::Quaternion>& a, const std::vector<Platform::Quaternion>& b) {
    if (a.size() != b.size() || a.empty()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::fabs(glm::dot(a[i], b[i])) < 0.99999f) return true;
    return false;
}

LevelOneRun PlayLevelOne() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    DesktopOptions options;
    options.dataDir = FreshDataDir();
    options.step = FrameSeconds;
    DesktopGame game(options);
    game.SetDrawEachFrame(false);  // only the moments photographed are drawn
    // The test feeds the bot itself, as the game does (before each frame), so that it can
    // hold the first touch back while the home screen is photographed.
    std::unique_ptr<Game::GameBot> bot = Game::GameBot::Create("greedy");
    LevelOneRun run;
    auto& clock = game.GameBoot().App().GetClock();

    Game::GameSceneMediator* level = nullptr;
    for (int i = 0; i < 60 * 30 && !(level = LevelController(game)); ++i) game.Frame(FrameSeconds);
    if (!level) {
        run.failure = "the game scene never came up";
        return run;
    }
    for (int i = 0; i < HomeFrames; ++i) game.Frame(FrameSeconds);
    if (level->Stage() != Game::GameStage::Idle) {
        run.failure = "the level started without a touch";
        return run;
    }
    run.home = Take(game, *level, "e2e_home.png");

    const int sceneHandle = game.GameBoot().App().Scenes().ActiveScene().Handle();
    const double start = clock.UnscaledTimeAsDouble();
    double finishedAt = -1, reportAt = -1;
    std::vector<Platform::Quaternion> wheelsBefore;
    while (!run.report.picture) {
        if (clock.UnscaledTimeAsDouble() - start > LevelLimitSeconds) {
            run.failure = "level 1 did not reach its report in " + std::to_string(LevelLimitSeconds) + " s (stage " +
                          std::to_string(static_cast<int>(level->Stage())) + ")";
            return run;
        }
        if (game.GameBoot().App().Scenes().ActiveScene().Handle() != sceneHandle) {
            run.failure = "the level's scene went away before its report was photographed";
            return run;
        }
        const bool slotDue = finishedAt >= 0 && !run.slot.picture &&
                             clock.UnscaledTimeAsDouble() - finishedAt >= SpinPictureDelay;
        if (slotDue) wheelsBefore = WheelRotations(*level);
        bot->Frame(level, game.GameBoot().Input());
        game.Frame(FrameSeconds);
        const double now = clock.UnscaledTimeAsDouble();
        const Game::GameStage stage = level->Stage();
        Game::PlayerEntity* player = level->Scene().PlayerEntity();
        if (!run.running.picture && stage == Game::GameStage::Playing && player &&
            player->TokenCount() >= ChainForPicture) {
            run.chainAtRunningShot = player->TokenCount();
            run.runnerOnScreen = OnScreen(game, player->GetTransform().Position());
            run.running = Take(game, *level, "e2e_running.png");
        }
        if (finishedAt < 0 && stage == Game::GameStage::Finished) finishedAt = now;
        if (slotDue) {
            run.stageAtSlotShot = static_cast<int>(stage);
            run.wheelsTurningAtSlotShot = Turned(wheelsBefore, WheelRotations(*level));
            run.slot = Take(game, *level, "e2e_slot.png");
        }
        auto* report = dynamic_cast<Game::LevelReportPopupView*>(level->Scene().GetPopupController().ActivePopupView());
        if (report && reportAt < 0) reportAt = now;
        if (report && now - reportAt >= ReportPictureDelay) {
            run.report = Take(game, *level, "e2e_report.png");
            if (Platform::Transform* panel = report->GetTransform().Find("Panel"))
                run.reportPanel = RectOf(*panel, game.GameBoot().GetScreen());
        }
    }
    return run;
}

// Pixels of the rect (screen pixels, bottom-left origin) clipped to the picture.
struct Region {
    int x0, y0, x1, y1;
    Region(const Picture& p, const Platform::Rect& r)
        : x0(std::clamp(static_cast<int>(std::ceil(r.x)), 0, p.Width())),
          y0(std::clamp(static_cast<int>(std::ceil(r.y)), 0, p.Height())),
          x1(std::clamp(static_cast<int>(r.x + r.width), 0, p.Width())),
          y1(std::clamp(static_cast<int>(r.y + r.height), 0, p.Height())) {}
    int Area() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
};

int Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// The share of the label's pixels that stand out from the colour most of its rect has:
// text drawn over its backing, rather than a bare backing or nothing at all.
double TextInkShare(const Picture& p, const Platform::Rect& label) {
    const Region r(p, label);
    if (r.Area() == 0) return 0;
    // The backing colour: the commonest of coarse colour cells over the rect.
    std::map<int, int> cells;
    auto cell = [](Rgb c) { return (c.r / 32) * 64 + (c.g / 32) * 8 + c.b / 32; };
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) ++cells[cell(p.At(x, y))];
    const int backing = std::max_element(cells.begin(), cells.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    int ink = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const Rgb c = p.At(x, y);
            const Rgb mid{(backing / 64) * 32 + 16, ((backing / 8) % 8) * 32 + 16, (backing % 8) * 32 + 16};
            ink += Distance(c, mid) > 150 ? 1 : 0;
        }
    return static_cast<double>(ink) / r.Area();
}

double Luminance(Rgb c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

class LevelOneEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite() { run = std::make_unique<LevelOneRun>(PlayLevelOne()); }
    static void TearDownTestSuite() { run.reset(); }

    void SetUp() override { ASSERT_TRUE(run->failure.empty()) << run->failure; }

    static void ExpectHudCoinLabel(const Shot& shot, const char* moment) {
        SCOPED_TRACE(moment);
        ASSERT_GT(shot.coinLabel.width, 20) << "the coin label's rect is too narrow to read";
        ASSERT_GT(shot.coinLabel.height, 15);
        const double ink = TextInkShare(*shot.picture, shot.coinLabel);
        EXPECT_GT(ink, 0.03) << "no text where the coin label is";
        EXPECT_LT(ink, 0.7) << "the coin label's rect is one blot, not text on a backing";
    }

    static std::unique_ptr<LevelOneRun> run;
};

std::unique_ptr<LevelOneRun> LevelOneEndToEnd::run;

}  // namespace

TEST_F(LevelOneEndToEnd, HomeScreenShowsTheLevelWithTheCoinCounter) {
    const Picture& p = *run->home.picture;
    EXPECT_EQ(p.Width(), 540);
    EXPECT_EQ(p.Height(), 960);
    EXPECT_GT(p.Variance(), 800.0) << "the home screen is (nearly) blank";
    ExpectHudCoinLabel(run->home, "home");
}

TEST_F(LevelOneEndToEnd, RunShowsTheChainAndTheCoinCounter) {
    ASSERT_TRUE(run->running.picture) << "the chain never reached " << ChainForPicture << " tokens while running";
    EXPECT_GE(run->chainAtRunningShot, ChainForPicture);
    const Picture& p = *run->running.picture;
    EXPECT_GT(p.Variance(), 800.0);
    // The camera keeps the runner in the lower half of the screen, wherever it steers.
    ASSERT_TRUE(run->runnerOnScreen) << "the game scene has no main camera";
    const Platform::Vector3 runner = *run->runnerOnScreen;
    EXPECT_GT(runner.z, 0) << "the runner is behind the camera";
    EXPECT_GT(runner.x, 40);
    EXPECT_LT(runner.x, 500);
    EXPECT_GT(runner.y, 960 * 0.15);
    EXPECT_LT(runner.y, 960 * 0.55);
    // The chain: red, green and blue tokens stacked ahead of the runner, up the screen from it.
    auto tokenColoured = [](Rgb c) { return Reddish(c) || Greenish(c) || Bluish(c); };
    const Region chain(p, {runner.x - 90, runner.y, 180, 260});
    EXPECT_GT(p.Count(chain.x0, chain.y0, chain.x1 - chain.x0, chain.y1 - chain.y0, tokenColoured), 1500)
        << "no chain ahead of the runner";
    ExpectHudCoinLabel(run->running, "running");
}

TEST_F(LevelOneEndToEnd, SlotMachineSpinsAtTheFinish) {
    ASSERT_TRUE(run->slot.picture);
    EXPECT_EQ(run->stageAtSlotShot, static_cast<int>(Game::GameStage::Finished));
    EXPECT_TRUE(run->wheelsTurningAtSlotShot) << "the wheels stood still two seconds into the spin";
    const Picture& p = *run->slot.picture;
    EXPECT_GT(p.Variance(), 800.0);
    // The cabinet is red and fills the middle of the screen once the camera has come up to it.
    EXPECT_GT(p.Count(100, 350, 340, 350, Reddish), 8000) << "the slot machine is not in view";
    ExpectHudCoinLabel(run->slot, "slot machine");
}

TEST_F(LevelOneEndToEnd, LevelReportComesUpOverTheDimmedLevel) {
    ASSERT_TRUE(run->report.picture);
    const Picture& slot = *run->slot.picture;
    const Picture& report = *run->report.picture;
    EXPECT_GT(report.Variance(), 300.0);
    const Region panel(report, run->reportPanel);
    ASSERT_GT(panel.Area(), 540 * 960 / 5) << "the report's panel is too small to hold the report";
    // The panel covers what was there before: most of its pixels changed clearly.
    int changed = 0, dimmed = 0, outside = 0;
    for (int y = 0; y < report.Height(); ++y)
        for (int x = 0; x < report.Width(); ++x) {
            const bool inPanel = x >= panel.x0 && x < panel.x1 && y >= panel.y0 && y < panel.y1;
            const Rgb a = slot.At(x, y), b = report.At(x, y);
            if (inPanel) {
                changed += Distance(a, b) > 90 ? 1 : 0;
            } else if (Luminance(a) > 40) {
                ++outside;
                dimmed += Luminance(b) < 0.9 * Luminance(a) ? 1 : 0;
            }
        }
    EXPECT_GT(changed, panel.Area() * 6 / 10) << "the report's panel is not on screen";
    // Around the panel the level shows through the popups' dark veil.
    ASSERT_GT(outside, 540 * 960 / 20);
    EXPECT_GT(dimmed, outside * 7 / 10) << "the level around the report is not dimmed";
    ExpectHudCoinLabel(run->report, "report");
}

}  // namespace Velmora::Apps::Testing
