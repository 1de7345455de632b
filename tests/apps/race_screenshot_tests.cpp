// The horse race of the races' test level as the desktop game draws it (offscreen): mid-race
// the three horses stand apart on their lanes in their running pose, and after the finish
// the prize groups lie on the track. Each part is told from the picture by drawing the same
// frame without it. The pictures are saved for people to look at.
#include "render_fixture.h"

#include "apps/desktop/desktop_game.h"
#include "game/challenges/horse_race_challenge_entity.h"
#include "game/challenges/lens_entity.h"
#include "game/flow/game_bootstrap.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_scene_mediator.h"
#include "game/runner/player_entity.h"
#include "game/runner/token_group_entity.h"
#include "game/shared/scene_names.h"
#include "platform/animation/animator.h"
#include "platform/physics/rigidbody.h"
#include "tests/temp_folder.h"

#include <cmath>
#include <fstream>

namespace Velmora::Apps::Testing {

namespace {

constexpr double Step = 1.0 / 60.0;

class RaceScreenshots : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::ofstream(folder.Path() / "remote.json") << R"({"LevelOrder_v1.7.0": {"Normal": [90], "Recurring": [90]}})";
        DesktopOptions o;
        o.dataDir = folder.Path() / "data";
        o.remoteConfig = folder.Path() / "remote.json";
        o.step = Step;
        o.seed = 3;
        game = std::make_unique<DesktopGame>(o);
        game->SetDrawEachFrame(false);  // only the moments photographed are drawn
        for (int i = 0; i < 600 && !Mediator(); ++i) Logic(Step);
        ASSERT_NE(Mediator(), nullptr) << "the game scene never came up";
    }

    Game::GameSceneMediator* Mediator() {
        Platform::Container* scene = game->GameBoot().ActiveSceneContainer();
        if (!scene || game->GameBoot().App().Scenes().ActiveScene().Name() != Game::SceneNames::GAME) return nullptr;
        return scene->TryResolve<Game::GameSceneMediator>();
    }
    // Game time without drawing; the software rasteriser draws only the frames we look at.
    void Logic(double seconds) { game->GameBoot().App().Advance(seconds, Step); }
    Picture Shot() {
        game->Frame(Step);
        int w = 0, h = 0;
        auto pixels = game->Screenshot(w, h);
        return Picture(std::move(pixels), w, h);
    }
    // Pixels that differ between the frame drawn with `go` and without it.
    int Covers(Platform::GameObject& go, const Picture& with) {
        go.SetActive(false);
        const Picture without = Shot();
        go.SetActive(true);
        int n = 0;
        for (int y = 0; y < with.Height(); ++y)
            for (int x = 0; x < with.Width(); ++x) {
                const Rgb p = with.At(x, y), q = without.At(x, y);
                n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
            }
        return n;
    }

    ::Velmora::Testing::TempFolder folder;
    std::unique_ptr<DesktopGame> game;
};

}  // namespace

TEST_F(RaceScreenshots, TheHorsesRunApartMidRaceAndThePrizeLiesOnTheTrackAfterIt) {
    Game::GameSceneMediator& level = *Mediator();
    auto* race = game->GameBoot().App().Scenes().FindObjectOfType<Game::HorseRaceChallengeEntity>();
    ASSERT_NE(race, nullptr);
    // A bet on every horse, so whoever wins pays out.
    for (const auto& [index, lenses] : race->LensEntitiesByLensIndex())
        for (int i = 0; i < 12; ++i) race->IncreaseBet(*lenses.front(), nullptr);

    // The runner just short of the race's lenses, the run on.
    level.OnLevelStart();
    Game::PlayerEntity& player = *level.Scene().PlayerEntity();
    const float lensZ = race->GetTransform().Position().z;
    player.Rigidbody()->MovePosition({0, 0, lensZ - 3});
    Logic(0.5);
    Game::LensEntity& lens = *race->LensEntitiesByLensIndex().front().second.front();
    lens.DisableTriggerCollider();
    race->OnLensTriggeredByPlayer(lens);

    Logic(3.0);  // 1 s before the start, then 2 s of a race of 4 s or more
    ASSERT_EQ(race->FinishedCount(), 0) << "still running";
    const Picture mid = Shot();
    mid.Save("race_mid.png");
    EXPECT_GT(mid.Variance(), 50.0) << "not a blank picture";
    std::vector<float> zs;
    for (const auto& horse : race->HorseEntities()) {
        zs.push_back(horse->GetTransform().LocalPosition().z);
        for (const auto& animator : horse->Animators()) EXPECT_EQ(animator->CurrentStateName(), "Run");
        EXPECT_GT(Covers(horse->GetGameObject(), mid), 150) << "horse at z " << zs.back() << " is on screen";
    }
    const auto [least, most] = std::minmax_element(zs.begin(), zs.end());
    EXPECT_GT(*most - *least, 0.5f) << "the horses are apart";

    const double limit = game->GameBoot().App().GetClock().UnscaledTimeAsDouble() + 10;
    while (!race->IsFirstFinished()) {
        ASSERT_LT(game->GameBoot().App().GetClock().UnscaledTimeAsDouble(), limit);
        Logic(0.1);
    }
    Logic(1.5);  // the prize holder has come down
    std::vector<Game::TokenGroupEntity*> groups;
    race->GetGameObject().GetComponentsInChildren(groups);
    ASSERT_FALSE(groups.empty()) << "the winner's bet was paid";
    const Picture after = Shot();
    after.Save("race_prize.png");
    Platform::GameObject& holder = groups.front()->GetTransform().Parent()->GetGameObject();
    EXPECT_NEAR(holder.GetTransform().LocalPosition().y, 0.0f, 0.01f) << "on the track";
    EXPECT_GT(Covers(holder, after), 300) << "the prize groups are on screen";
}

}  // namespace Velmora::Apps::Testing
