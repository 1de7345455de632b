// The casino-table test level in the desktop game, offscreen, played by the greedy bot at a
// fixed 1/60 s a frame. Pictures are taken at the moments a player watches — the dice in
// the air and landed, the coin landed, the roulette ball in its pocket — and each is
// checked for what it must show where the game says the object is, with tolerances. The
// pictures stay in the test output folder for people to look at.
#include "render_fixture.h"

#include "apps/desktop/desktop_game.h"
#include "game/bots/game_bot.h"
#include "game/challenges/coin_entity.h"
#include "game/challenges/coin_flip_challenge_entity.h"
#include "game/challenges/dice_challenge_entity.h"
#include "game/challenges/dice_entity.h"
#include "game/challenges/roulette_challenge_entity.h"
#include "game/challenges/roulette_marketing_challenge_entity.h"
#include "game/challenges/roulette_pockets.h"
#include "game/flow/game_scene_mediator.h"
#include "game/shared/scene_names.h"
#include "platform/camera/camera.h"
#include "platform/scene/scene_system.h"

#include <cstdlib>
#include <optional>

namespace Velmora::Apps::Testing {

namespace {

// One step length serves both as the game's configured step and as the argument to each Frame
// call, so the two have to stay equal.
constexpr double FrameSeconds = 1.0 / 60.0;
// Counted in game time from the moment the level is up, not in wall time: 240 s is 14,400 frames
// of 1/60 s.
constexpr double LevelLimitSeconds = 240;

// An empty picture means the moment has not come yet; the play loop tests it so that each moment
// is photographed once.
struct Moment {
    std::optional<Picture> picture;
    std::vector<Platform::Vector3> onScreen;  // the objects of the moment through the main camera
    // Stays -1 for the dice and the coin; for a roulette, 0 is checked as red and other values as
    // dark.
    int colour = -1;                          // the roulette's drawn colour
};

// An empty failure means the play loop ran to its end, not that each moment was caught: the tests
// still check their own pictures.
struct TablesRun {
    Moment diceInAir, diceLanded, coinLanded, ballInPocket, marketingBall;
    std::string failure;
};

// Null while another scene is active or the scene's container cannot give the mediator yet, so the
// caller can poll it between frames.
Game::GameSceneMediator* LevelController(DesktopGame& game) {
    if (game.GameBoot().App().Scenes().ActiveScene().Name() != Game::SceneNames::GAME) return nullptr;
    Platform::Container* scene = game.GameBoot().ActiveSceneContainer();
    return scene ? scene->TryResolve<Game::GameSceneMediator>() : nullptr;
}

// Scales the camera's pixels to the game screen's. With a screen 540 wide and a camera 1080 wide,
// k is 0.5 and (300, 800) becomes (150, 400). The one factor serves both axes, which holds only
// while their proportions agree. z stays unscaled, as Inside needs just its sign.
Platform::Vector3 OnScreen(DesktopGame& game, const Platform::Vector3& world) {
    std::vector<Platform::Camera*> cameras;
    game.GameBoot().App().Scenes().FindObjectsOfType(cameras);
    for (Platform::Camera* camera : cameras)
        if (camera->GetGameObject().Tag() == "MainCamera") {
            const Platform::Vector3 p = camera->WorldToScreenPoint(world);
            const float k = static_cast<float>(game.GameBoot().GetScreen().Width()) / camera->PixelSize().x;
            return {p.x * k, p.y * k, p.z};
        }
    throw std::runtime_error("no main camera");
}

// With several objects of the type, the first one listed is used; null when there is none.
template <typename T>
T* Find(DesktopGame& game) {
    std::vector<T*> found;
    game.GameBoot().App().Scenes().FindObjectsOfType(found);
    return found.empty() ? nullptr : found.front();
}

// No frame runs between the screenshot and the projection, so the points match the picture. Points
// are appended, not replaced, so a moment must be taken only once.
void Take(DesktopGame& game, Moment& moment, const std::string& file, const std::vector<Platform::Vector3>& world) {
    int w = 0, h = 0;
    auto pixels = game.Screenshot(w, h);
    // Screenshot has its own statement above because it fills w and h; inside this call the order
    // of evaluating the arguments would be unspecified.
    moment.picture.emplace(std::move(pixels), w, h);
    moment.picture->Save(file);
    for (const auto& p : world) moment.onScreen.push_back(OnScreen(game, p));
}

TablesRun PlayTheTables() {
    // Must come before the game is constructed. The final 0 keeps a video driver already set in
    // the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // mkdtemp writes the folder's real name over the X's, so this has to be a writable array, not
    // a pointer to a literal.
    char pattern[] = "/tmp/velmora-tables-test-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("Cannot create a temporary data folder");
    DesktopOptions options;
    options.dataDir = pattern;
    options.remoteConfig = std::filesystem::path(VELMORA_ASSET_ROOT) / "../tools/remote/chance_table_test_level.json";
    options.step = FrameSeconds;
    DesktopGame game(options);
    game.SetDrawEachFrame(false);  // only the moments photographed are drawn
    std::unique_ptr<Game::GameBot> bot = Game::GameBot::Create("greedy");
    TablesRun run;
    Game::GameSceneMediator* level = nullptr;
    // Looks for the level before each frame and gives up after 1,800 frames, 30 s of game time.
    for (int i = 0; i < 60 * 30 && !(level = LevelController(game)); ++i) game.Frame(FrameSeconds);
    if (!level) {
        run.failure = "the game scene never came up";
        return run;
    }
    auto* dice = Find<Game::DiceChallengeEntity>(game);
    auto* coin = Find<Game::CoinFlipChallengeEntity>(game);
    auto* roulette = Find<Game::RouletteChallengeEntity>(game);
    auto* marketing = Find<Game::RouletteMarketingChallengeEntity>(game);
    if (!dice || !coin || !roulette || !marketing) {
        run.failure = "the test level lacks a dice, coin flip or roulette challenge";
        return run;
    }
    auto& clock = game.GameBoot().App().GetClock();
    // Taken after the boot, so loading does not use up the level's limit.
    const double start = clock.UnscaledTimeAsDouble();
    // Only the marketing ball's picture ends the loop. A moment missed before it leaves its
    // picture empty, and the test for that moment fails.
    while (!run.marketingBall.picture) {
        if (clock.UnscaledTimeAsDouble() - start > LevelLimitSeconds) {
            run.failure = "the roulette balls never came to rest in their pockets on screen";
            return run;
        }
        // The bot's input goes in before the frame, and the checks below then see that frame's
        // result.
        bot->Frame(level, game.GameBoot().Input());
        game.Frame(FrameSeconds);
        // Reads the positions when called, so they belong to the frame being photographed.
        const auto dicePositions = [&] {
            std::vector<Platform::Vector3> p;
            for (const auto& die : dice->DiceEntities()) p.push_back(die->GetTransform().Position());
            return p;
        };
        const float boardY = dice->DiceBoardTransform()->Position().y;
        // The first die stands for both: with the board at y = 1 it has to be above 3.
        if (!run.diceInAir.picture && dice->IsChecking() && dice->DiceEntities()[0]->GetTransform().Position().y > boardY + 2.0f)
            Take(game, run.diceInAir, "chance_dice_in_air.png", dicePositions());
        if (!run.diceLanded.picture && dice->Record().finished) Take(game, run.diceLanded, "chance_dice_landed.png", dicePositions());
        if (!run.coinLanded.picture && coin->Record().finished)
            Take(game, run.coinLanded, "chance_coin_landed.png", {coin->Coin()->Transform().Position()});
        // In the pause after the drop, before the table sinks.
        Platform::Transform* ball = roulette->BallTransform();
        // All three must hold: a pocket is drawn, the ball lies within 0.0001 of its rest
        // position, and the table is still up. A table at local y = 0 passes, one at -0.01 does
        // not.
        if (!run.ballInPocket.picture && roulette->DrawnPocket() >= 0 && glm::length(ball->LocalPosition() - Game::RoulettePockets::BallRestPosition) < 1e-4f &&
            roulette->RouletteTransform()->LocalPosition().y > -1e-4f) {
            run.ballInPocket.colour = roulette->DrawnColour();
            Take(game, run.ballInPocket, "chance_roulette_ball_in_pocket.png", {ball->Position()});
        }
        // The marketing roulette's second wheel, its ball just dropped.
        Platform::Transform* second = marketing->BallTransform(1);
        // Needs no check for an earlier picture, since taking this one ends the loop.
        if (marketing->DrawnColour() >= 0 &&
            glm::length(second->LocalPosition() - Game::RoulettePockets::BallRestPosition) < 1e-4f &&
            marketing->RouletteTransform(1)->LocalPosition().y > -1e-4f) {
            run.marketingBall.colour = marketing->DrawnColour();
            Take(game, run.marketingBall, "chance_marketing_second_wheel.png", {second->Position()});
        }
    }
    return run;
}

// Pixels within `radius` of a point given in screen pixels (bottom-left origin).
template <typename Test>
int CountNear(const Picture& p, const Platform::Vector3& at, int radius, Test test) {
    // The area is a square box, cut to the picture: x = 100 with radius 14 covers 86 to 113, and x
    // = 5 covers 0 to 18. A box wholly outside collapses and counts 0.
    const int x0 = std::clamp(static_cast<int>(at.x) - radius, 0, p.Width());
    const int y0 = std::clamp(static_cast<int>(at.y) - radius, 0, p.Height());
    const int x1 = std::clamp(static_cast<int>(at.x) + radius, 0, p.Width());
    const int y1 = std::clamp(static_cast<int>(at.y) + radius, 0, p.Height());
    return x1 > x0 && y1 > y0 ? p.Count(x0, y0, x1 - x0, y1 - y0, test) : 0;
}

// A point behind the camera can still project within the picture's bounds, hence the test on z.
bool Inside(const Picture& p, const Platform::Vector3& at) {
    return at.z > 0 && at.x >= 0 && at.y >= 0 && at.x < p.Width() && at.y < p.Height();
}

bool Dark(Rgb c) { return c.r < 90 && c.g < 90 && c.b < 90; }
// The black pockets: dark and grey, unlike the brown wood around them.
bool Pocket1(Rgb c) { return Dark(c) && std::abs(c.r - c.g) < 14 && std::abs(c.g - c.b) < 14; }
// Needs red above 150 where Pocket1 needs it below 90, so no pixel counts for both.
bool Pocket0(Rgb c) { return c.r > 150 && c.g < 90 && c.b < 90; }  // the red pockets

// The level is played once for the whole suite and the tests only read the result, so they can run
// in any order. A failed run stops each test in SetUp, before its body.
class ChanceTableScreens : public ::testing::Test {
protected:
    static void SetUpTestSuite() { run = std::make_unique<TablesRun>(PlayTheTables()); }
    static void TearDownTestSuite() { run.reset(); }
    void SetUp() override { ASSERT_TRUE(run->failure.empty()) << run->failure; }
    static std::unique_ptr<TablesRun> run;
};

std::unique_ptr<TablesRun> ChanceTableScreens::run;

}  // namespace

TEST_F(ChanceTableScreens, TheDiceAreSeenInTheAirAndLandedWithTheirPips) {
    for (const Moment* m : {&run->diceInAir, &run->diceLanded}) {
        ASSERT_TRUE(m->picture);
        ASSERT_EQ(m->onScreen.size(), 2u);
        for (const auto& die : m->onScreen) {
            // Checked before counting, because off screen CountNear gives 0 and the failure would
            // read as a missing die.
            ASSERT_TRUE(Inside(*m->picture, die)) << "a die is off screen at " << die.x << ", " << die.y;
            // A white die with dark pips where the die is.
            EXPECT_GT(CountNear(*m->picture, die, 14, NearWhite), 60) << "no white die at " << die.x << ", " << die.y;
            EXPECT_GT(CountNear(*m->picture, die, 14, Dark), 3) << "no pips on the die at " << die.x << ", " << die.y;
        }
    }
}

TEST_F(ChanceTableScreens, TheCoinIsSeenWhereItLanded) {
    const Moment& m = run->coinLanded;
    ASSERT_TRUE(m.picture);
    // Safe only after the picture is asserted: Take fills the picture and the points together.
    const Platform::Vector3 coin = m.onScreen.front();
    ASSERT_TRUE(Inside(*m.picture, coin));
    const auto gold = [](Rgb c) { return c.r > 200 && c.g > 140 && c.b < 90; };
    const auto silver = [](Rgb c) { return c.r > 140 && c.r < 225 && std::abs(c.r - c.b) < 40 && std::abs(c.g - c.b) < 40; };
    // Either face may be up, so both metals are added. No pixel counts twice: gold needs blue
    // below 90, while silver's limits keep it above 100.
    EXPECT_GT(CountNear(*m.picture, coin, 12, gold) + CountNear(*m.picture, coin, 12, silver), 30);
}

TEST_F(ChanceTableScreens, EachRouletteBallRestsInAPocketOfTheDrawnColour) {
    for (const Moment* m : {&run->ballInPocket, &run->marketingBall}) {
        ASSERT_TRUE(m->picture);
        const Platform::Vector3 ball = m->onScreen.front();
        ASSERT_TRUE(Inside(*m->picture, ball));
        EXPECT_GT(CountNear(*m->picture, ball, 5, NearWhite), 6) << "no white ball at " << ball.x << ", " << ball.y;
        // The pocket around the ball shows the drawn colour, and the other colour less.
        const int red = CountNear(*m->picture, ball, 12, Pocket0), dark = CountNear(*m->picture, ball, 12, Pocket1);
        // Neighbouring pockets also fall in the 24 by 24 box, so the drawn colour only has to
        // outnumber the other: red 90 against dark 40 passes for colour 0.
        if (m->colour == 0)
            EXPECT_GT(red, dark) << "red " << red << ", dark " << dark;
        else
            EXPECT_GT(dark, red) << "red " << red << ", dark " << dark;
    }
}

}  // namespace Velmora::Apps::Testing
