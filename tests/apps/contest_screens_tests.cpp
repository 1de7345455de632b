// Contests in the desktop game, offscreen: the greedy bot plays the contest test level,
// and mid-choreography the fighters and the drinkers are seen posed, not standing still
// (the same frame with their animators put back to their rest pose differs visibly).
#include "render_fixture.h"

#include "apps/desktop/desktop_game.h"
#include "game/bots/greedy_bot.h"
#include "game/challenges/beverage_challenge.h"
#include "game/challenges/woman_fight_challenge_entity.h"
#include "game/flow/game_scene_mediator.h"
#include "game/shared/scene_names.h"
#include "platform/animation/animator.h"
#include "platform/di/container.h"

#include <cstdlib>
#include <vector>

namespace Velmora::Apps::Testing {

namespace {

constexpr double Step = 1.0 / 60.0;

// A new folder for each call, so the game finds no profile stored by an earlier run.
std::filesystem::path FreshDataDir() {
    char pattern[] = "/tmp/velmora-contest-screens-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("Cannot create a temporary data folder");
    return pattern;
}

class ContestScreens : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        DesktopOptions o;
        o.dataDir = FreshDataDir();
        o.remoteConfig = std::filesystem::path(VELMORA_ASSET_ROOT) / "../tools/remote/contest_test_level.json";
        o.seed = 5;
        o.step = Step;
        game = std::make_unique<DesktopGame>(o);
        game->SetDrawEachFrame(false);  // only the moments photographed are drawn
        for (int i = 0; i < 60 * 30 && Scenes().ActiveScene().Name() != Game::SceneNames::GAME; ++i) game->Frame(Step);
        ASSERT_EQ(Scenes().ActiveScene().Name(), Game::SceneNames::GAME);
    }

    Platform::SceneSystem& Scenes() { return game->GameBoot().App().Scenes(); }
    // Looked up anew on each call, because the container belongs to whichever scene is active.
    // Null when there is no container or it has no mediator.
    Game::GameSceneMediator* Level() {
        Platform::Container* scene = game->GameBoot().ActiveSceneContainer();
        return scene ? scene->TryResolve<Game::GameSceneMediator>() : nullptr;
    }
    // Plays on without drawing, the bot's finger on the screen, until `done` or the limit.
    template <typename Done>
    bool PlayUntil(Done done, double limit = 90) {
        // The condition is asked once before each step, which the test relies on to count time
        // inside it. When it holds, no further frame is played, so the caller sees the very moment
        // that met it. The default limit of 90 s is about 5400 steps.
        for (double t = 0; t < limit; t += Step) {
            if (done()) return true;
            bot.Frame(Level(), game->GameBoot().Input());
            game->GameBoot().App().Frame(Step);
        }
        return false;
    }
    // Draws the current moment without moving time on.
    Picture Shot() {
        // A step of zero draws the scene as it stands, so two shots in a row differ just by what
        // was changed between them.
        game->Frame(0);
        int w = 0, h = 0;
        auto pixels = game->Screenshot(w, h);
        return Picture(std::move(pixels), w, h);
    }
    // Pixels whose channel differences sum to more than 40, which leaves out slight shifts in
    // shade; the pictures must be of equal size.
    static int Changed(const Picture& a, const Picture& b) {
        int n = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x) {
                const Rgb p = a.At(x, y), q = b.At(x, y);
                n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 40;
            }
        return n;
    }
    // The picture of this moment, and of the same moment with the contestants at rest.
    void CheckPosed(Game::BaseChallengeEntity& contest, const char* file) {
        // Must come before the animators are touched: playing the default states below overwrites
        // the poses that this picture is to show.
        const Picture posed = Shot();
        posed.Save(std::string("contest_") + file + ".png");
        std::vector<Platform::Animator*> animators;
        contest.GetComponentsInChildren(animators);
        int resting = 0;
        // Puts back the animators that have a controller with states and are now outside the
        // default one. The controller is tested first, since the later conditions go through it.
        for (Platform::Animator* a : animators)
            if (a->Controller() && a->GetComponent<Platform::Component>() && !a->Controller()->states.empty() &&
                a->Controller()->defaultState != a->CurrentStateName()) {
                a->Play(a->Controller()->defaultState);
                ++resting;
            }
        // Tells a wrongly chosen moment, with everyone at rest, from poses that are played but do
        // not show in the picture.
        EXPECT_GE(resting, 1) << file << ": nobody was out of their rest pose";
        const Picture rest = Shot();
        rest.Save(std::string("contest_") + file + "_at_rest.png");
        const int area = posed.Width() * posed.Height();
        // A lower bar than a close-up would allow, as the contestants fill little of the frame:
        // 540 × 960 pixels ask for more than 518 changed ones.
        EXPECT_GT(Changed(posed, rest), area / 1000) << file << ": the contestants' poses barely show";
        EXPECT_GT(posed.Count(0, 0, posed.Width(), posed.Height(), Reddish), 150) << file << ": the red contestant";
        EXPECT_GT(posed.Count(0, 0, posed.Width(), posed.Height(), Bluish), 150) << file << ": the blue contestant";
    }

    template <typename T>
    T* Find() {
        std::vector<T*> found;
        Scenes().FindObjectsOfType(found);
        return found.empty() ? nullptr : found.front();
    }

    std::unique_ptr<DesktopGame> game;
    Game::GreedyBot bot{5};
};

}  // namespace

TEST_F(ContestScreens, TheFightersAreCaughtMidKickAndTheDrinkersMidDrink) {
    // Time is counted by adding one step per call of the condition, so it matches the steps
    // PlayUntil plays.
    double fightStarted = -1, now = 0;
    ASSERT_TRUE(PlayUntil([&] {
        auto* fight = Find<Game::WomanFightChallengeEntity>();
        now += Step;
        // The start is noted once, on the first call that sees the record started; the negative
        // value marks that it has not been seen yet.
        if (fight && fight->Record().started && fightStarted < 0) fightStarted = now;
        // 1.8 s in, one fighter kicks in every choreography.
        return fightStarted >= 0 && now - fightStarted >= 1.8;
    })) << "the runner never reached the fight";
    CheckPosed(*Find<Game::WomanFightChallengeEntity>(), "fight");

    double drinkStarted = -1;
    // Starts the count again for the second wait. The game itself is not restarted: the bot runs
    // on from the fight to the drinking contest, with a new 90 s limit.
    now = 0;
    ASSERT_TRUE(PlayUntil([&] {
        auto* drinks = Find<Game::BeverageChallenge>();
        now += Step;
        if (drinks && drinks->Record().started && drinkStarted < 0) drinkStarted = now;
        return drinkStarted >= 0 && now - drinkStarted >= 2.5;  // both glasses at the mouth
    })) << "the runner never reached the drinking contest";
    CheckPosed(*Find<Game::BeverageChallenge>(), "drinking");
}

}  // namespace Velmora::Apps::Testing
