// The roulette tables' bet-box labels ("RED", "BLACK", the tutorial's "BET HERE" and the
// boxes' bets) in the desktop game, offscreen, on four phone shapes: the casino-table
// test level is played by the greedy bot, and on every frame from the runner's approach
// until the camera has passed a roulette's bet boxes, each shown label's box on screen,
// sized and placed as the renderer draws it, is checked against every other's. A picture
// of the first roulette seen from a few metres before its boxes stays in the test output
// folder (roulette_labels_<width>x<height>.png) for people to look at.
#include "render_fixture.h"
#include "tests/temp_folder.h"
#include "ui_layout_checks.h"

#include "apps/desktop/desktop_game.h"
#include "game/bots/game_bot.h"
#include "game/challenges/base_challenge_entity.h"
#include "game/challenges/roulette_challenge_entity.h"
#include "game/challenges/roulette_marketing_challenge_entity.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_scene_mediator.h"
#include "game/runner/player_entity.h"
#include "game/shared/scene_names.h"
#include "platform/camera/camera.h"
#include "platform/scene/scene_system.h"
#include "platform/ui/text_label.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace Velmora::Apps::Testing {

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;
constexpr double LevelLimitSeconds = 240;
constexpr float PhotoDistance = 6;  // metres between the runner and the bet boxes in the picture
constexpr float CameraBehindRunner = 9.5f;

struct PhoneShape {
    int width, height;
    const char* name;
};

struct LabelBox {
    const Platform::TextLabel* label;
    Platform::Rect box;
};

Game::GameSceneMediator* LevelController(DesktopGame& game) {
    if (game.GameBoot().App().Scenes().ActiveScene().Name() != Game::SceneNames::GAME) return nullptr;
    Platform::Container* scene = game.GameBoot().ActiveSceneContainer();
    return scene ? scene->TryResolve<Game::GameSceneMediator>() : nullptr;
}

void PrintTo(const PhoneShape& shape, std::ostream* os) { *os << shape.name; }

class RouletteLabels : public ::testing::TestWithParam<PhoneShape> {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        DesktopOptions options;
        options.dataDir = dataFolder.Path();
        options.remoteConfig = std::filesystem::path(VELMORA_ASSET_ROOT) / "../tools/remote/chance_table_test_level.json";
        options.width = GetParam().width;
        options.height = GetParam().height;
        options.step = FrameSeconds;
        game = std::make_unique<DesktopGame>(options);
        game->SetDrawEachFrame(false);  // only the picture is drawn
    }

    const Platform::Camera& MainCamera() { return LevelController(*game)->Scene().MainCamera(); }

    // Where and how large the renderer draws a world label now; nothing when it draws none.
    std::optional<Platform::Rect> OnScreen(const Platform::TextLabel& label) {
        if (!label.Enabled() || !label.GetGameObject().ActiveInHierarchy() || label.Text().empty()) return std::nullopt;
        const Platform::Camera& camera = MainCamera();
        const Platform::Vector3 p = camera.WorldToScreenPoint(label.GetTransform().Position());
        if (p.z <= camera.NearClipPlane()) return std::nullopt;
        const float height = static_cast<float>(game->GameBoot().GetScreen().Height());
        const float worldHeight = label.FontSize() * 0.1f * std::fabs(label.GetTransform().LossyScale().y);
        const float pixels = worldHeight / (2 * p.z * std::tan(camera.FieldOfView() * 0.5f * Platform::Math::Deg2Rad)) * height;
        if (pixels < 2) return std::nullopt;
        const Platform::Rect rect{p.x - 2000, p.y - pixels, 4000, pixels * 2};
        const Platform::Rect box =
            LayoutDetail::TextBox(label, rect, pixels, game->GetRenderer().GetFont(), game->GetRenderer().IconFont());
        const Platform::Rect screen{0, 0, static_cast<float>(game->GameBoot().GetScreen().Width()), height};
        if (LayoutDetail::Overlap(box, screen) <= 0) return std::nullopt;
        return box;
    }

    Velmora::Testing::TempFolder dataFolder;  // the profile and logs; removed after the game has gone
    std::unique_ptr<DesktopGame> game;
};

TEST_P(RouletteLabels, NoTwoBetBoxLabelsOverlapFromTheApproachUntilTheCameraHasPassedTheBoxes) {
    const PhoneShape& shape = GetParam();
    Game::GameSceneMediator* level = nullptr;
    for (int i = 0; i < 60 * 30 && !(level = LevelController(*game)); ++i) game->Frame(FrameSeconds);
    ASSERT_TRUE(level) << "the game scene never came up";
    std::vector<Game::BaseChallengeEntity*> roulettes;
    {
        std::vector<Game::RouletteChallengeEntity*> plain;
        std::vector<Game::RouletteMarketingChallengeEntity*> marketing;
        game->GameBoot().App().Scenes().FindObjectsOfType(plain);
        game->GameBoot().App().Scenes().FindObjectsOfType(marketing);
        roulettes.insert(roulettes.end(), plain.begin(), plain.end());
        roulettes.insert(roulettes.end(), marketing.begin(), marketing.end());
    }
    ASSERT_FALSE(roulettes.empty()) << "the test level has no roulette";

    std::unique_ptr<Game::GameBot> bot = Game::GameBot::Create("greedy");
    auto& clock = game->GameBoot().App().GetClock();
    const double start = clock.UnscaledTimeAsDouble();
    int framesChecked = 0, hintsSeen = 0, framesOverlapping = 0;
    bool photographed = false;
    std::ostringstream first;
    size_t passed = 0;
    while (passed < roulettes.size() && clock.UnscaledTimeAsDouble() - start < LevelLimitSeconds) {
        level = LevelController(*game);
        ASSERT_TRUE(level) << "the level's scene went away before the last roulette";
        bot->Frame(level, game->GameBoot().Input());
        game->Frame(FrameSeconds);
        Game::PlayerEntity* player = level->Scene().PlayerEntity();
        ASSERT_TRUE(player);
        const float runnerZ = player->GetTransform().Position().z;
        passed = 0;
        for (Game::BaseChallengeEntity* roulette : roulettes) {
            Platform::Transform* boxes = roulette->GetTransform().Find("Lens_0");
            ASSERT_TRUE(boxes) << roulette->GetGameObject().Name() << " has no bet box";
            const float toBoxes = boxes->Position().z - runnerZ;
            // Until the camera has passed the boxes: the bets show up as the chain goes in.
            if (toBoxes < -CameraBehindRunner) {
                ++passed;
                continue;
            }
            if (toBoxes > 30) continue;
            std::vector<Platform::TextLabel*> labels;
            roulette->GetGameObject().GetComponentsInChildren(labels);
            std::vector<LabelBox> shown;
            for (const Platform::TextLabel* label : labels) {
                if (label->Space() != Platform::TextSpace::World) continue;
                // Labels beyond the boxes (the wheel's, the result's) are not the boxes'.
                if (label->GetTransform().Position().z > boxes->Position().z + 1) continue;
                if (const auto box = OnScreen(*label)) shown.push_back({label, *box});
            }
            if (shown.empty()) continue;
            ++framesChecked;
            for (const LabelBox& s : shown)
                if (s.label->GetGameObject().Name() == "Hint") ++hintsSeen;
            bool overlapping = false;
            for (size_t i = 0; i < shown.size(); ++i)
                for (size_t j = i + 1; j < shown.size(); ++j) {
                    if (LayoutDetail::Overlap(shown[i].box, shown[j].box) <= 0) continue;
                    if (framesOverlapping == 0 && !overlapping)
                        first << "\"" << shown[i].label->Text() << "\" " << LayoutDetail::Show(shown[i].box)
                              << " overlaps \"" << shown[j].label->Text() << "\" " << LayoutDetail::Show(shown[j].box)
                              << " with the runner " << toBoxes << " m before the boxes of "
                              << roulette->GetGameObject().Name();
                    overlapping = true;
                }
            if (overlapping) ++framesOverlapping;
            if (!photographed && toBoxes < PhotoDistance) {
                int w = 0, h = 0;
                auto pixels = game->Screenshot(w, h);
                Picture(std::move(pixels), w, h)
                    .Save("roulette_labels_" + std::to_string(shape.width) + "x" + std::to_string(shape.height) + ".png");
                photographed = true;
            }
        }
    }
    ASSERT_EQ(passed, roulettes.size()) << "the runner did not reach every roulette in " << LevelLimitSeconds << " s";
    EXPECT_GT(framesChecked, 60) << "the bet boxes' labels were hardly on screen";
    EXPECT_GT(hintsSeen, 0) << "the bet tutorial's hint never showed";
    EXPECT_TRUE(photographed);
    EXPECT_EQ(framesOverlapping, 0) << "in " << framesOverlapping << " of " << framesChecked << " frames labels overlap; first: "
                           << first.str();
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, RouletteLabels,
                         ::testing::Values(PhoneShape{540, 960, "Portrait540x960"},
                                           PhoneShape{390, 844, "TallPhone390x844"},
                                           PhoneShape{720, 1560, "TallPhone720x1560"},
                                           PhoneShape{768, 1024, "Tablet768x1024"}),
                         [](const ::testing::TestParamInfo<PhoneShape>& info) { return info.param.name; });

}  // namespace

}  // namespace Velmora::Apps::Testing
