// The level controller and the challenges of a real level: the races' test level, booted
// from the shipped assets (its level order given as remote values), driven through the
// controller's own entry points on simulated time.
#include "game/challenges/base_challenge_entity.h"
#include "game/challenges/car_race_challenge_entity.h"
#include "game/challenges/dog_race_challenge_entity.h"
#include "game/challenges/horse_race_challenge_entity.h"
#include "game/challenges/horse_race_marketing_challenge_entity.h"
#include "game/challenges/human_race_challenge_entity.h"
#include "game/challenges/lens_entity.h"
#include "game/flow/game_bootstrap.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_scene_mediator.h"
#include "game/levels/level_loader_system.h"
#include "game/profile/ihyper_casual_preferences_manager.h"
#include "game/runner/camera_target_entity.h"
#include "game/runner/player_entity.h"
#include "game/runner/token_entity.h"
#include "game/shared/game_values.h"
#include "game/shared/iscene_manager.h"
#include "game/shared/scene_names.h"
#include "platform/di/signal_bus.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_system.h"
#include "tests/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Velmora;

namespace {

// Every step in these tests has this length, which together with the fixed seed keeps runs
// repeatable.
constexpr double FrameSeconds = 1.0 / 60.0;
// Both lists name only level 90, so the race level loads whichever of them the game draws from.
const char* const RaceLevelOrder = R"({"LevelOrder_v1.7.0": {"Normal": [90], "Recurring": [90]}})";

class LevelChallenges : public ::testing::Test {
protected:
    // Writes the remote values first, because the game is constructed from options that point to
    // that file, then plays through the intro. It returns with the level loaded but the run not
    // yet started.
    void Boot() {
        Game::GameBootstrap::Options options;
        options.launch.dataDir = folder.Path() / "data";
        options.launch.assetRoot = VELMORA_ASSET_ROOT;
        options.launch.headless = true;
        options.launch.seed = 17;
        options.launch.remoteConfigFile = folder.Path() / "remote.json";
        std::ofstream(*options.launch.remoteConfigFile) << RaceLevelOrder;
        game = std::make_unique<Game::GameBootstrap>(options);
        game->Boot();
        // There is no earlier scene to wait out, and -1 stands for that: the first game scene that
        // comes up ends the wait.
        WaitForLevel(-1);
    }
    // Null is a normal answer while the intro is still on, so WaitForLevel can poll this every
    // frame.
    Game::GameSceneMediator* MediatorOrNull() {
        Platform::Container* scene = game->ActiveSceneContainer();
        if (!scene || game->App().Scenes().ActiveScene().Name() != Game::SceneNames::GAME) return nullptr;
        return scene->TryResolve<Game::GameSceneMediator>();
    }
    // Dereferences without a check, so call it only after WaitForLevel has seen the scene come up.
    Game::GameSceneMediator& Mediator() { return *MediatorOrNull(); }
    int SceneHandle() { return game->App().Scenes().ActiveScene().Handle(); }
    void WaitForLevel(int oldHandle) {
        const double limit = game->App().GetClock().UnscaledTimeAsDouble() + 30;
        // A mediator alone is not enough: after a reload request the old game scene may still be
        // active and have one. The changed handle proves that the new scene is there.
        while (!MediatorOrNull() || SceneHandle() == oldHandle) {
            // A fatal assert returns from this helper only, and it needs a function that returns
            // void.
            ASSERT_LT(game->App().GetClock().UnscaledTimeAsDouble(), limit) << "the game scene never came up";
            game->App().Frame(FrameSeconds);
        }
    }
    void ReloadLevel() {
        // Read before the load is requested, since afterwards the active scene may already be the
        // new one.
        const int old = SceneHandle();
        game->Root().Resolve<Game::ISceneManager>().LoadScene(Game::SceneNames::GAME, Platform::LoadSceneMode::Single);
        WaitForLevel(old);
    }
    void Advance(double seconds) { game->App().Advance(seconds, FrameSeconds); }
    // Leaves the Idle stage. Until then the controller ignores what the lenses report.
    void StartRun() {
        Mediator().OnLevelStart();
        ASSERT_EQ(Mediator().Stage(), Game::GameStage::Playing);
    }
    Game::PlayerEntity& Player() { return *Mediator().Scene().PlayerEntity(); }
    // The bus belongs to the active scene's container, so fetch it again after a reload instead of
    // keeping the reference.
    Platform::SignalBus& Bus() { return game->ActiveSceneContainer()->Resolve<Platform::SignalBus>(); }

    // Without a type argument this finds any challenge. It throws instead of returning null, so a
    // test on the wrong level fails with a reason.
    template <typename T = Game::BaseChallengeEntity>
    T& Challenge() {
        T* found = game->App().Scenes().FindObjectOfType<T>();
        if (!found) throw std::logic_error("the level has no such challenge");
        return *found;
    }
    // Several lenses can share one index; the first stands for them all.
    static Game::LensEntity& FirstLens(Game::BaseChallengeEntity& c, int32_t index) {
        for (const auto& [i, lenses] : c.LensEntitiesByLensIndex())
            if (i == index) return *lenses.front();
        throw std::logic_error("no lens " + std::to_string(index));
    }
    // The runner's trigger helper reaching a lens, as the lens reports it.
    void RunnerReaches(Game::BaseChallengeEntity& c) {
        Game::LensEntity& lens = FirstLens(c, 0);
        // The reporting lens closes its own collider first, so a closed lens 0 says nothing about
        // the controller. Tests look at the other lenses for that.
        lens.DisableTriggerCollider();
        c.OnLensTriggeredByPlayer(lens);
    }

    Testing::TempFolder folder;
    std::unique_ptr<Game::GameBootstrap> game;
};

TEST_F(LevelChallenges, TheRaceLevelCarriesTheFiveRaces) {
    Boot();
    // Shows that the remote level order took effect; the type checks below rely on this level.
    EXPECT_EQ(Mediator().LevelLoaderSystem().LevelId(), 90);
    std::vector<Game::BaseChallengeEntity*> challenges;
    game->App().Scenes().FindObjectsOfType(challenges);
    EXPECT_EQ(challenges.size(), 5u);
    EXPECT_NE(game->App().Scenes().FindObjectOfType<Game::CarRaceChallengeEntity>(), nullptr);
    EXPECT_NE(game->App().Scenes().FindObjectOfType<Game::DogRaceChallengeEntity>(), nullptr);
    EXPECT_NE(game->App().Scenes().FindObjectOfType<Game::HorseRaceChallengeEntity>(), nullptr);
    EXPECT_NE(game->App().Scenes().FindObjectOfType<Game::HumanRaceChallengeEntity>(), nullptr);
    EXPECT_NE(game->App().Scenes().FindObjectOfType<Game::HorseRaceMarketingChallengeEntity>(), nullptr);
}

TEST_F(LevelChallenges, AChainTokenInALensBecomesABetOnlyWhileTheRunIsOn) {
    Boot();
    auto& race = Challenge<Game::CarRaceChallengeEntity>();
    // The bet is counted under the lens index, so AmountOf(1) below belongs to this lens.
    Game::LensEntity& lens = FirstLens(race, 1);
    ASSERT_GT(Player().TokenCount(), 0) << "the runner starts with tokens";
    Game::TokenEntity* token = Player().GetTokenEntity(0);

    // Before the first touch the level is Idle: nothing happens.
    Bus().Fire(Game::LensTriggeredByTokenSignal(&race, &lens, token));
    EXPECT_EQ(race.AmountOf(1), 0);

    StartRun();
    const int chain = Player().TokenCount();
    token->SetAsDestroyed();  // as the lens does before it reports
    Bus().Fire(Game::LensTriggeredByTokenSignal(&race, &lens, token));
    EXPECT_EQ(race.AmountOf(1), 1);
    // The token moves from the chain to the bet: one more on the lens, one fewer behind the
    // runner.
    EXPECT_EQ(Player().TokenCount(), chain - 1);
    // The reference turns false once its object is gone, which a raw pointer could not show. It is
    // taken before the frames that carry out the destruction.
    const Platform::Ref<Game::TokenEntity> gone(token);
    Advance(0.05);
    EXPECT_FALSE(gone) << "the token's object is destroyed";
}

TEST_F(LevelChallenges, TheRunnerAtALensClosesEveryLensAndStartsTheChallengeOnlyWhileTheRunIsOn) {
    Boot();
    auto& race = Challenge<Game::DogRaceChallengeEntity>();
    RunnerReaches(race);
    // Lens 2 is checked because RunnerReaches has closed lens 0 by itself.
    EXPECT_TRUE(FirstLens(race, 2).TriggerCollider()->Enabled()) << "Idle: the controller ignores it";

    StartRun();
    // The same report as before, now while Playing, so the only difference between the two results
    // is the stage.
    RunnerReaches(race);
    for (const auto& [index, lenses] : race.LensEntitiesByLensIndex())
        for (const auto& lens : lenses) EXPECT_FALSE(lens->TriggerCollider()->Enabled()) << "lens " << index;
    Advance(2.5);
    // Durations are filled when the race begins, so a non-empty list shows the start.
    EXPECT_FALSE(race.Durations().empty()) << "the race is on";
}

// What each race does with the runner and the camera while it runs and once it is decided.
TEST_F(LevelChallenges, EachRaceStopsSlowsOrSlidesTheRunnerAndLetsItGoAtTheFinish) {
    // A loop cannot carry types as data, so each row holds a tag that the switch below turns into
    // the matching Challenge call.
    enum class Kind { Car, Dog, Horse, Human, Marketing };
    const struct {
        Kind kind;
        const char* name;
        Game::PlayerEntity::State during;
        float forwardDuring;  // movement direction z, 2.5 s in
        // Empty means that no slide is expected and the sideways position is left unchecked.
        std::optional<float> slideX;
        // Measured from the target's original offset. It runs against the slide: the horse race
        // moves the runner to x = -2.75 and the camera by +2, the human race mirrors both.
        float cameraX;  // the camera target's offset x, 2.5 s in
    } cases[] = {
        {Kind::Car, "car", Game::PlayerEntity::State::Playing, 0.7f, std::nullopt, 0},
        {Kind::Dog, "dog", Game::PlayerEntity::State::Playing, 0.0f, std::nullopt, 0},
        {Kind::Horse, "horse", Game::PlayerEntity::State::Stopped, 0.7f, -2.75f, 2},
        {Kind::Human, "human", Game::PlayerEntity::State::Stopped, 0.7f, 2.75f, -2},
        {Kind::Marketing, "marketing", Game::PlayerEntity::State::Playing, 0.7f, -2.75f, 2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Boot();
        Game::RaceChallengeEntity* race = nullptr;
        switch (k.kind) {
            case Kind::Car: race = &Challenge<Game::CarRaceChallengeEntity>(); break;
            case Kind::Dog: race = &Challenge<Game::DogRaceChallengeEntity>(); break;
            case Kind::Horse: race = &Challenge<Game::HorseRaceChallengeEntity>(); break;
            case Kind::Human: race = &Challenge<Game::HumanRaceChallengeEntity>(); break;
            case Kind::Marketing: race = &Challenge<Game::HorseRaceMarketingChallengeEntity>(); break;
        }
        StartRun();
        // Just short of the race, so no other challenge of the track joins in.
        Player().Rigidbody()->MovePosition({0, 0, race->GetTransform().Position().z - 3});
        // Lets a few physics steps apply the move before the position is read.
        Advance(0.1);
        // The runner keeps running during that 0.1 s, hence the wide margin of 2.
        ASSERT_NEAR(Player().Rigidbody()->Position().z, race->GetTransform().Position().z - 3, 2.0f);
        RunnerReaches(*race);
        Advance(2.5);
        EXPECT_EQ(Player().CurrentState(), k.during);
        EXPECT_NEAR(Player().MovementDirection().z, k.forwardDuring, 1e-3f);
        // Only the horse, human and marketing rows have a slide to check.
        if (k.slideX) {
            EXPECT_NEAR(Player().Rigidbody()->Position().x, *k.slideX, 0.05f);
        }
        const auto* target = Mediator().Scene().CameraTargetEntity();
        EXPECT_NEAR(target->Offset().x, target->OriginalOffset().x + k.cameraX, 1e-3f);
        if (k.kind == Kind::Marketing) {
            // The range shrinks from -4..4 to -4..0, the half in which the runner's x of -2.75
            // lies. The runner stays in Playing here, unlike in the plain horse race.
            EXPECT_EQ(Game::GameValues::PlatformMinMax, (Platform::Vector2{-4, 0})) << "steering narrowed instead";
        }

        const double limit = game->App().GetClock().UnscaledTimeAsDouble() + 25;
        // Race length is not fixed in the test, so it polls in steps of 0.1 s and gives up after
        // 25 s.
        while (!race->IsFirstFinished()) {
            ASSERT_LT(game->App().GetClock().UnscaledTimeAsDouble(), limit) << "the race never ended";
            Advance(0.1);
        }
        // Leaves time after the finish for the runner and the camera to return to normal.
        Advance(2.5);
        EXPECT_EQ(Player().CurrentState(), Game::PlayerEntity::State::Playing);
        EXPECT_NEAR(Player().MovementDirection().z, 1.0f, 1e-3f) << "running on at full pace";
        EXPECT_NEAR(target->Offset().x, target->OriginalOffset().x, 1e-3f) << "the camera is back";
        // Checked for all five races, so a race that never narrows the range must not leave it
        // changed either.
        EXPECT_EQ(Game::GameValues::PlatformMinMax, (Platform::Vector2{-4, 4}));
        // Assigning a new game in Boot would construct it while the old one is still alive on the
        // same data folder. Resetting first ends the old one, and the race pointer of this row
        // with it.
        game.reset();
    }
}

// The marketing race narrows the steering until it finishes; leaving the level before that
// must not keep every later level to half the track.
TEST_F(LevelChallenges, ALevelLeftDuringTheMarketingRaceStillStartsTheNextWithTheWholeTrack) {
    Boot();
    StartRun();
    RunnerReaches(Challenge<Game::HorseRaceMarketingChallengeEntity>());
    Advance(3);
    // Without this the last check could pass on a range that had never been narrowed.
    ASSERT_EQ(Game::GameValues::PlatformMinMax, (Platform::Vector2{-4, 0}));
    ReloadLevel();
    // The range is a static value that outlives the scene, so loading a level has to restore it;
    // here no race finish does so.
    EXPECT_EQ(Game::GameValues::PlatformMinMax, (Platform::Vector2{-4, 4}));
}

TEST_F(LevelChallenges, PastTheDesignedLevelsNoChallengeShowsItsBetHint) {
    Boot();
    // Up to the configured level count the hints show; past it they do not.
    const int designed = Mediator().LevelLoaderSystem().TotalLevelCount();
    ASSERT_GT(designed, 0);
    // The two sides of the limit: the last designed level still shows the hints, the next one does
    // not.
    for (int level : {designed, designed + 1}) {
        SCOPED_TRACE("level " + std::to_string(level));
        // Set before the reload, because the level that is already up was loaded with the old
        // index.
        game->Root().Resolve<Game::IHyperCasualPreferencesManager>().SetLevelIndex(level);
        ReloadLevel();
        std::vector<Game::BaseChallengeEntity*> challenges;
        game->App().Scenes().FindObjectsOfType(challenges);
        // With no challenges the loop below would pass without checking anything.
        ASSERT_FALSE(challenges.empty());
        for (auto* c : challenges) EXPECT_EQ(c->IsAllocateTutorialActive(), level == designed);
    }
}

}  // namespace
