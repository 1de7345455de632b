// The game camera keeps the runner in view on every screen shape: in the real game, booted
// as a drawn game (no window needed; headless the camera stands still) from the shipped
// assets at four screen sizes, the runner's body at either steering limit projects inside
// the screen while it runs and at the slot machine.
#include "game/flow/game_bootstrap.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_scene_mediator.h"
#include "game/runner/camera_framing_entity.h"
#include "game/runner/player_entity.h"
#include "game/shared/game_values.h"
#include "game/shared/scene_names.h"
#include "platform/camera/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene_system.h"
#include "tests/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

using namespace Velmora;

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;

TEST(CameraFramingFieldOfView, NarrowScreensKeepTheDesignsHorizontalViewWiderOnesItsVerticalOne) {
    const float design = 60;
    const float designHalfWidth = std::tan(design * 0.5f * Platform::Math::Deg2Rad) * (9.0f / 16.0f);
    const struct { float width, height; bool widened; } cases[] = {
        {540, 960, false}, {1080, 1920, false}, {390, 844, true}, {720, 1560, true}, {768, 1024, false}, {1920, 1080, false},
    };
    for (const auto& c : cases) {
        const float aspect = c.width / c.height;
        const float fov = Game::CameraFramingEntity::FieldOfViewFor(design, aspect);
        const float halfWidth = std::tan(fov * 0.5f * Platform::Math::Deg2Rad) * aspect;
        if (c.widened) {
            EXPECT_GT(fov, design) << c.width << "x" << c.height;
            EXPECT_NEAR(halfWidth, designHalfWidth, 1e-4f) << c.width << "x" << c.height;
        } else {
            EXPECT_FLOAT_EQ(fov, design) << c.width << "x" << c.height;
        }
    }
}

TEST(CameraFramingSideShare, FollowsOnlyAsFarAsTheViewFallsShortOfTheRoad) {
    const struct { float reach; float share; } cases[] = {
        {6.0f, 0.0f},    // the view holds the road: the camera stays put
        {4.9f, 0.0f},    // just holds it: 4 + 0.6 + 0.3
        {3.9f, 0.25f},   // a quarter of the way short
        {1.0f, 0.5f},    // far short: never more than the cap
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Game::CameraFramingEntity::SideShare(c.reach, 4, 0.6f, 0.3f, 0.5f), c.share, 1e-5f) << c.reach;
}

struct ScreenShape {
    int width, height;
    const char* name;
};

void PrintTo(const ScreenShape& shape, std::ostream* os) { *os << shape.name; }

class CameraFraming : public ::testing::TestWithParam<ScreenShape> {
protected:
    void SetUp() override {
        Game::GameBootstrap::Options options;
        options.launch.dataDir = dataFolder.Path();
        options.launch.assetRoot = VELMORA_ASSET_ROOT;
        options.launch.seed = 11;
        game = std::make_unique<Game::GameBootstrap>(options);
        game->GetScreen().SetSize(GetParam().width, GetParam().height);
        game->Boot();
        const double limit = game->App().GetClock().UnscaledTimeAsDouble() + 30;
        while (!Mediator()) {
            ASSERT_LT(game->App().GetClock().UnscaledTimeAsDouble(), limit) << "the game scene never came up";
            game->App().Frame(FrameSeconds);
        }
    }
    void TearDown() override { game.reset(); }

    Game::GameSceneMediator* Mediator() {
        Platform::Container* scene = game->ActiveSceneContainer();
        if (!scene || game->App().Scenes().ActiveScene().Name() != Game::SceneNames::GAME) return nullptr;
        return scene->TryResolve<Game::GameSceneMediator>();
    }
    Game::PlayerEntity& Player() { return *Mediator()->Scene().PlayerEntity(); }
    const Platform::Camera& Camera() { return Mediator()->Scene().MainCamera(); }
    void Advance(double seconds) { game->App().Advance(seconds, FrameSeconds); }

    // Steers the runner to a steering limit and lets the camera settle there.
    void SteerTo(float side) {
        Player().MoveHorizontally(side * 1000);
        Advance(2.5);
    }

    // Every corner of the runner's body meshes lies on the screen, in front of the camera.
    void ExpectRunnerOnScreen(const std::string& moment) {
        const ScreenShape& shape = GetParam();
        Platform::Transform* body = Player().GetTransform().Find("Body");
        ASSERT_TRUE(body);
        std::vector<Platform::MeshRenderer*> meshes;
        body->GetGameObject().GetComponentsInChildren(meshes);
        int corners = 0;
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const Platform::MeshRenderer* mesh : meshes) {
            if (!mesh->Enabled() || !mesh->GetGameObject().ActiveInHierarchy()) continue;
            const Platform::Vector3 half = mesh->MeshSize() * 0.5f;
            const Platform::Transform& t = mesh->GetGameObject().GetTransform();
            for (int corner = 0; corner < 8; ++corner) {
                const Platform::Vector3 local{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                              corner & 4 ? half.z : -half.z};
                const Platform::Vector3 p = Camera().WorldToScreenPoint(t.TransformPoint(local));
                EXPECT_GT(p.z, Camera().NearClipPlane()) << moment << ": a corner of the runner is behind the camera";
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
                ++corners;
            }
        }
        ASSERT_GT(corners, 0) << moment << ": the runner shows no mesh";
        EXPECT_GE(x0, 0) << moment << ": the runner spans x " << x0 << ".." << x1 << " on a " << shape.width
                         << " wide screen";
        EXPECT_LE(x1, shape.width) << moment << ": the runner spans x " << x0 << ".." << x1 << " on a "
                                   << shape.width << " wide screen";
        EXPECT_GE(y0, 0) << moment << ": the runner spans y " << y0 << ".." << y1;
        EXPECT_LE(y1, shape.height) << moment << ": the runner spans y " << y0 << ".." << y1;
    }

    Testing::TempFolder dataFolder;  // the profile and logs; removed after the game has gone
    std::unique_ptr<Game::GameBootstrap> game;
};

TEST_P(CameraFraming, TheRunnerAtEitherSteeringLimitStaysOnScreenWhileRunningAndAtTheSlotMachine) {
    Game::GameSceneMediator& level = *Mediator();
    level.OnLevelStart();
    ASSERT_EQ(level.Stage(), Game::GameStage::Playing);
    Player().SetMovementDirection({0, 0, 0});  // stands on the open track while the camera settles
    for (float side : {-1.0f, 1.0f}) {
        SteerTo(side);
        ASSERT_FLOAT_EQ(Player().GetTransform().Position().x,
                        side < 0 ? Game::GameValues::PlatformMinMax.x : Game::GameValues::PlatformMinMax.y);
        ExpectRunnerOnScreen(side < 0 ? "running at the left limit" : "running at the right limit");
    }
    SteerTo(-1);
    level.OnFinishTriggeredByPlayer();
    ASSERT_EQ(level.Stage(), Game::GameStage::Finished);
    Advance(2.5);  // the camera's move to the machine takes a second
    ExpectRunnerOnScreen("at the slot machine, left limit");
    Player().MoveHorizontally(2000);
    Advance(1);
    ExpectRunnerOnScreen("at the slot machine, right limit");
}

TEST_P(CameraFraming, TheCentredRunnerSeesTheDesignedViewOnScreensAsWideAsTheDesign) {
    Game::GameSceneMediator& level = *Mediator();
    level.OnLevelStart();
    Player().SetMovementDirection({0, 0, 0});
    Advance(2.5);
    const ScreenShape& shape = GetParam();
    const float aspect = static_cast<float>(shape.width) / static_cast<float>(shape.height);
    if (aspect >= Game::CameraFramingEntity::DesignAspect - 1e-4f)
        EXPECT_FLOAT_EQ(Camera().FieldOfView(), 60) << "the camera's view changed on a screen as wide as the design";
    else
        EXPECT_GT(Camera().FieldOfView(), 60) << "a narrower screen than the design's must see wider";
    // At the middle of the track the camera stands where the rig puts it.
    EXPECT_NEAR(Camera().GetTransform().Position().x, 0, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(ScreenShapes, CameraFraming,
                         ::testing::Values(ScreenShape{540, 960, "Portrait540x960"},
                                           ScreenShape{390, 844, "TallPhone390x844"},
                                           ScreenShape{720, 1560, "TallPhone720x1560"},
                                           ScreenShape{768, 1024, "Tablet768x1024"}),
                         [](const ::testing::TestParamInfo<ScreenShape>& info) { return info.param.name; });

}  // namespace
