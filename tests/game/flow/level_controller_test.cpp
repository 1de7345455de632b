// The level controller in the real game: booted from the shipped assets in a fresh data
// folder, driven through the finger input and its own entry points, on simulated time.
#include "game/finish/finish_block_entity.h"
#include "game/flow/game_bootstrap.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_scene_mediator.h"
#include "game/levels/level_loader_system.h"
#include "game/profile/ihyper_casual_preferences_manager.h"
#include "game/runner/platform_entity.h"
#include "game/runner/player_entity.h"
#include "game/runner/token_entity.h"
#include "game/runner/token_group_entity.h"
#include "game/runner/virtual_camera_entity.h"
#include "game/shared/iscene_manager.h"
#include "game/shared/scene_names.h"
#include "game/ui/challenge_offer_popup_view.h"
#include "game/ui/home_view.h"
#include "game/ui/level_report_popup_view.h"
#include "game/ui/settings_popup_view.h"
#include "game/ui/title_bar_view.h"
#include "game/ui/upgrade_popup_view.h"
#include "platform/assets/asset_database.h"
#include "platform/camera/follow_rig.h"
#include "platform/particles/particle_emitter.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_system.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_hit_tester.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include <unistd.h>

using namespace Velmora;

namespace {

namespace fs = std::filesystem;
// Simulated length of one frame. Frame() plays a single one, and Advance() cuts its span into
// steps of this size, so waits in the tests are counted in game frames and not in wall-clock time.
constexpr double FrameSeconds = 1.0 / 60.0;
// The begin, move and end events of a touch must carry the same id to count as one finger, so the
// helpers and the drag tests share this one.
constexpr int FingerId = 1;

// Fixture that owns one game and its data folder. Nothing exists until a test calls Boot(). The
// accessors look the mediator up again on every call, because ReloadLevel() replaces the game
// scene. A reference taken from Mediator(), Player() or Finish() must therefore not be kept across
// a reload or a second Boot().
class LevelController : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name go into the path, so test processes running side by side do not
        // share a profile.
        dataDir = fs::temp_directory_path() / ("velmora-level-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Parameterised names hold '/'.
        std::string name = dataDir.filename().string();
        for (char& ch : name)
            if (ch == '/') ch = '_';
        dataDir = dataDir.parent_path() / name;
        // A folder left by an earlier run that never reached TearDown would bring its saved
        // profile along, so it is emptied before use.
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
    }
    void TearDown() override {
        // The game is destroyed while its data folder still exists; the folder is removed after
        // that.
        game.reset();
        fs::remove_all(dataDir);
    }

    // Boots the game (with `remoteValues` as the remote value file when given) and plays
    // the intro until the first level's controller is up.
    void Boot(const std::string& remoteValues = "") {
        // The fixed seed and the simulated clock make a boot repeatable. Headless mode lets the
        // tests run without a display.
        Game::GameBootstrap::Options options;
        options.launch.dataDir = dataDir;
        options.launch.assetRoot = VELMORA_ASSET_ROOT;
        options.launch.headless = true;
        options.launch.seed = 11;
        // With an empty string no remote file is named at all, so the game runs on its own
        // defaults. That differs from naming a file that holds nothing.
        if (!remoteValues.empty()) {
            options.launch.remoteConfigFile = dataDir / "remote.json";
            std::ofstream(*options.launch.remoteConfigFile) << remoteValues;
        }
        // Some tests call Boot() once per case. The new object is then constructed before the
        // assignment destroys the previous one, and it uses the same data folder, so a case sets
        // the profile values it depends on itself.
        game = std::make_unique<Game::GameBootstrap>(options);
        game->Boot();
        // There is no earlier game scene to wait out, so -1 is passed as a handle that should
        // match no scene; the first game scene with a mediator ends the wait.
        WaitForLevel(-1);
    }

    // Returns null in three situations: no scene container yet, a scene other than the game scene
    // (such as the intro), or a container without the mediator. WaitForLevel() polls this during
    // loading, when each of them is normal.
    Game::GameSceneMediator* MediatorOrNull() {
        Platform::Container* scene = game->ActiveSceneContainer();
        if (!scene || game->App().Scenes().ActiveScene().Name() != Game::SceneNames::GAME) return nullptr;
        return scene->TryResolve<Game::GameSceneMediator>();
    }
    Game::GameSceneMediator& Mediator() {
        Game::GameSceneMediator* m = MediatorOrNull();
        // Tests chain calls on the result, so a missing level throws here, which GoogleTest
        // reports as a failure, instead of ending in a null dereference.
        if (!m) throw std::logic_error("no level on screen");
        return *m;
    }
    int SceneHandle() { return game->App().Scenes().ActiveScene().Handle(); }

    // Frames until a game scene other than `oldHandle` has its controller.
    void WaitForLevel(int oldHandle) {
        // The limit is 30 seconds of unscaled simulated time, so a slowed time scale cannot
        // stretch it. A failed ASSERT leaves this helper alone; the calling test goes on and then
        // meets the exception from Mediator().
        const double limit = game->App().GetClock().UnscaledTimeAsDouble() + 30;
        // Both conditions are needed. Just after a load is requested the old scene may still be
        // active with a working mediator, and without the handle check the wait would end at once
        // on the level being left.
        while (!MediatorOrNull() || SceneHandle() == oldHandle) {
            ASSERT_LT(game->App().GetClock().UnscaledTimeAsDouble(), limit) << "the game scene never came up";
            game->App().Frame(FrameSeconds);
        }
    }
    // Rebuilds the game scene as the continue button does; the level loads anew.
    void ReloadLevel() {
        // The handle has to be read before the load is requested; read later, it could already be
        // the new scene's and the wait would run into its limit.
        const int old = SceneHandle();
        game->Root().Resolve<Game::ISceneManager>().LoadScene(Game::SceneNames::GAME, Platform::LoadSceneMode::Single);
        WaitForLevel(old);
    }

    Game::IHyperCasualPreferencesManager& Profile() {
        return game->Root().Resolve<Game::IHyperCasualPreferencesManager>();
    }
    Game::PlayerEntity& Player() { return *Mediator().Scene().PlayerEntity(); }
    Game::FinishBlockEntity& Finish() { return *Mediator().Finish(); }
    // Takes the body's position when the runner has one and the transform's otherwise. Steering
    // tests compare two readings from this helper, so both come from the same source.
    float RunnerX() {
        Game::PlayerEntity& p = Player();
        return p.Rigidbody() ? p.Rigidbody()->Position().x : p.GetTransform().Position().x;
    }

    void Frame() { game->App().Frame(FrameSeconds); }
    void Advance(double seconds) { game->App().Advance(seconds, FrameSeconds); }

    // A screen point that no user interface element covers.
    Platform::Vector2 OpenPoint() {
        // Scans a 40-unit grid row by row and returns the first uncovered point. ASSERT macros
        // need a void function, so a fully covered screen is recorded with ADD_FAILURE and a
        // fallback point is returned to let the test finish.
        auto& hits = game->Root().Resolve<Platform::UiHitTester>();
        for (float y = 300; y < 900; y += 40)
            for (float x = 60; x < 500; x += 40)
                if (!hits.IsOverUi({x, y})) return {x, y};
        ADD_FAILURE() << "the whole screen is covered by interface";
        return {270, 600};
    }
    // The centre of an interactable button on screen, checked to hit that button.
    std::optional<Platform::Vector2> ButtonPoint() {
        // A button counts only if a raycast at its centre returns that same button. This passes
        // over buttons hidden under another element, where a tap would land on something else.
        auto& hits = game->Root().Resolve<Platform::UiHitTester>();
        std::vector<Platform::Button*> buttons;
        game->App().Scenes().FindObjectsOfType(buttons);
        for (Platform::Button* b : buttons) {
            const auto* rect = b->GetComponent<Platform::RectTransform>();
            if (!rect || !b->Interactable()) continue;
            const Platform::Rect r = rect->ScreenRect(game->GetScreen());
            const Platform::Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
            if (hits.Raycast(centre).button == b) return centre;
        }
        return std::nullopt;
    }

    // Press and release are separated by a frame, so the game gets to see the finger down before
    // it is lifted.
    void Tap(Platform::Vector2 at) {
        game->Input().TouchBegan(FingerId, at);
        Frame();
        game->Input().TouchEnded(FingerId, at);
        Frame();
    }
    // Expects a level that is still idle. As in WaitForLevel(), the ASSERT ends just this helper,
    // not the test that called it.
    void StartRun() {
        Tap(OpenPoint());
        ASSERT_EQ(Mediator().Stage(), Game::GameStage::Playing);
    }

    // The holder already has one child from the start, the "Multiplier" label. That is why
    // SlotStopped() waits for more than one child and not for more than zero.
    Platform::Transform& EmojiHolder() { return *Finish().GetTransform().Find("EmojiHolder"); }
    // The slot machine has stopped once its result mood's emoji sits beside the label.
    bool SlotStopped() { return EmojiHolder().ChildCount() > 1; }
    // The runner reaches the finish with `tokens` counted into the machine; plays on
    // until the wheels stop.
    void FinishWith(int tokens) {
        // Tests that have already started the run can call this too; a second tap on the track is
        // avoided.
        if (Mediator().Stage() == Game::GameStage::Idle) StartRun();
        // The amount must be in the machine before the finish is triggered, since the spin and the
        // payout work from it. Setting it directly spares the test from steering the runner over
        // real tokens.
        Finish().SetTokenAmount(tokens);
        // Calls the mediator's own entry point for the finish, so the track does not have to be
        // run to its end.
        Mediator().OnFinishTriggeredByPlayer();
        ASSERT_EQ(Mediator().Stage(), Game::GameStage::Finished);
        // The wheels get 10 seconds of unscaled time. When this helper returns normally, the
        // result tokens, the multiplier and the emoji can be checked.
        const double limit = game->App().GetClock().UnscaledTimeAsDouble() + 10;
        while (!SlotStopped()) {
            ASSERT_LT(game->App().GetClock().UnscaledTimeAsDouble(), limit) << "the slot machine never stopped";
            Frame();
        }
    }

    fs::path dataDir;
    std::unique_ptr<Game::GameBootstrap> game;
};

}  // namespace

// --- Start and steering -------------------------------------------------------------

TEST_F(LevelController, ATouchOverAButtonNeverStartsTheRunAndASecondTouchWhilePlayingChangesNothing) {
    Boot();
    const auto button = ButtonPoint();
    ASSERT_TRUE(button) << "the home screen shows no button to touch";
    Tap(*button);
    EXPECT_EQ(Mediator().Stage(), Game::GameStage::Idle);
    EXPECT_EQ(Player().MovementDirection(), (Platform::Vector3{0, 0, 0})) << "the runner must wait for the run";

    StartRun();
    EXPECT_EQ(Player().MovementDirection(), (Platform::Vector3{0, 0, 1}));
    // Were the run started again, the runner would be sent forward once more.
    Player().SetMovementDirection({0, 0, 0});
    // A tap that restarted the run would set the direction back to (0, 0, 1), so the zero
    // direction checked below shows that the start code did not run again.
    Tap(OpenPoint());
    EXPECT_EQ(Mediator().Stage(), Game::GameStage::Playing);
    EXPECT_EQ(Player().MovementDirection(), (Platform::Vector3{0, 0, 0}));
}

// While a popup is up its dimmed background takes every touch: a tap beside the panel
// must not start the level behind it. Both popups the home screen opens.
TEST_F(LevelController, ATapOnAPopupsDimmedBackgroundNeverStartsTheLevelBehindIt) {
    // Each case pairs a pointer to the home view's button member with a check of the popup's type.
    // The lambdas capture nothing, which lets them convert to plain function pointers.
    const struct {
        const char* popup;
        Platform::Ref<Platform::Button> Game::HomeView::*button;
        bool (*isIt)(Core::BasePopupView*);
    } cases[] = {
        {"settings", &Game::HomeView::_settingsButton,
         [](Core::BasePopupView* v) { return dynamic_cast<Game::SettingsPopupView*>(v) != nullptr; }},
        {"challenge offer", &Game::HomeView::_showButton,
         [](Core::BasePopupView* v) { return dynamic_cast<Game::ChallengeOfferPopupView*>(v) != nullptr; }},
    };
    Boot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.popup);
        // The previous case leaves its popup open on purpose, so each case starts from a freshly
        // loaded level.
        ReloadLevel();
        Game::HomeView* home = Mediator().Scene().HomeView();
        ASSERT_NE(home, nullptr);
        Platform::Button* button = (home->*c.button).Get();
        ASSERT_TRUE(button && button->GetGameObject().ActiveInHierarchy()) << "the home screen offers it";
        ASSERT_TRUE(button->Click());
        Advance(0.5);
        auto& popups = Mediator().Scene().GetPopupController();
        ASSERT_TRUE(c.isIt(popups.ActivePopupView()));

        auto& hits = game->Root().Resolve<Platform::UiHitTester>();
        // The dimmed background is the Image on the popup canvas itself, not part of the popup.
        // Its pointer is compared with raycast results below.
        const Platform::Image* dim = Mediator().Scene().PopupCanvas().GetComponent<Platform::Image>();
        ASSERT_TRUE(dim && dim->Enabled());
        std::optional<Platform::Vector2> dimmed;
        // Looks for a point where the background is the element that takes the touch, not merely
        // one outside the panel. The test on dimmed in both loop conditions stops the scan at the
        // first hit.
        for (float y = 300; y < 900 && !dimmed; y += 40)
            for (float x = 20; x < 520 && !dimmed; x += 40)
                if (hits.Raycast({x, y}).element == dim) dimmed = Platform::Vector2{x, y};
        ASSERT_TRUE(dimmed) << "no point beside the panel takes the touch on the dimmed background";
        Tap(*dimmed);
        Advance(0.5);
        EXPECT_EQ(Mediator().Stage(), Game::GameStage::Idle);
        // Checked along with the stage: a tap that closed the popup but left the level idle would
        // otherwise pass.
        EXPECT_TRUE(c.isIt(popups.ActivePopupView())) << "the popup stays up";
    }
}

TEST_F(LevelController, DragsSteerOnlyWhileTheRunIsOnAndTheRunnerIsNotStopped) {
    Boot();
    // A drag that began over a button leaves the level waiting and the runner in place.
    Platform::Vector2 at = *ButtonPoint();
    // The finger stays down over the button while it moves, so this covers a drag and not a tap;
    // the touch ends only after the runner's position is compared.
    game->Input().TouchBegan(FingerId, at);
    Frame();
    const float idleX = RunnerX();
    at.x += 20;
    game->Input().TouchMoved(FingerId, at);
    Frame();
    EXPECT_EQ(Mediator().Stage(), Game::GameStage::Idle);
    EXPECT_FLOAT_EQ(RunnerX(), idleX);
    game->Input().TouchEnded(FingerId, at);
    Frame();

    at = OpenPoint();
    game->Input().TouchBegan(FingerId, at);
    Frame();
    ASSERT_EQ(Mediator().Stage(), Game::GameStage::Playing);
    // A challenge holds the runner.
    Player().SetCurrentState(Game::PlayerEntity::State::Stopped);
    const float x0 = RunnerX();
    at.x += 20;
    game->Input().TouchMoved(FingerId, at);
    Frame();
    EXPECT_FLOAT_EQ(RunnerX(), x0) << "a stopped runner is not steered";

    Player().SetCurrentState(Game::PlayerEntity::State::Playing);
    // The reference x0 is still the position from before the stopped drag. Movement made while
    // stopped must be dropped, not saved up: 20 units give 20 x 4 x 0.01 = 0.8, whereas 40 units
    // would give 160, clamped to 120, and so 1.2.
    at.x += 20;
    game->Input().TouchMoved(FingerId, at);
    Frame();
    EXPECT_NEAR(RunnerX() - x0, 0.8f, 1e-4f) << "20 units x 4 x 0.01 once the runner runs again";
}

TEST_F(LevelController, AOneFrameDragIsScaledAndClampedBeforeItMovesTheRunner) {
    Boot();
    Platform::Vector2 at = OpenPoint();
    game->Input().TouchBegan(FingerId, at);
    Frame();
    ASSERT_EQ(Mediator().Stage(), Game::GameStage::Playing);
    struct Case {
        float fingerDelta;
        float runnerMove;  // finger x 4, clamped to +-120, x 0.01
    };
    // Worked through: 40 x 4 = 160 is clamped to 120 and moves 1.2, 25 x 4 = 100 stays below the
    // limit and moves 1.0, and 300 x 4 = 1200 moves no further than 40 did. The negative cases
    // show the same scale and limit to the left.
    for (const Case& c : {Case{40, 1.2f}, Case{-40, -1.2f}, Case{25, 1.0f}, Case{-10, -0.4f}, Case{300, 1.2f}}) {
        SCOPED_TRACE(c.fingerDelta);
        // The finger is never lifted between cases, so positions add up. Reading the start anew
        // makes each case measure its own move.
        const float before = RunnerX();
        at.x += c.fingerDelta;
        game->Input().TouchMoved(FingerId, at);
        Frame();
        EXPECT_NEAR(RunnerX() - before, c.runnerMove, 1e-4f);
        // Frames without movement hand nothing on.
        const float still = RunnerX();
        Frame();
        EXPECT_FLOAT_EQ(RunnerX(), still);
    }
}

// --- Starting tokens -----------------------------------------------------------------

namespace {
// The authored local z of a named object of a template, 0 when it sets none.
std::optional<float> AuthoredZ(const nlohmann::json& node, const std::string& name) {
    // Depth-first search in which the first node of that name wins. A node found without a
    // position gives 0, while a name that is not in the tree gives nullopt, so the caller can tell
    // the two apart.
    if (node.value("name", "") == name) {
        if (node.contains("position")) return node["position"][2].get<float>();
        return 0.0f;
    }
    if (node.contains("children"))
        for (const auto& child : node["children"])
            if (auto z = AuthoredZ(child, name)) return z;
    return std::nullopt;
}
}  // namespace

TEST_F(LevelController, StartingTokensAndThePlatformShiftFollowTheTokenUpgradeUpToTen) {
    Boot();
    // The shift is half a unit per starting token: level 4 gives 4 tokens and 2 units, level 15 is
    // cut to 10 tokens and 5 units.
    struct Case {
        int tokenLevel;
        int startingTokens;
        float shift;
    };
    // The same level loads again for every case: the shift must not add up over loads.
    for (const Case& c : {Case{0, 0, 0}, Case{15, 10, 5}, Case{4, 4, 2}, Case{15, 10, 5}}) {
        SCOPED_TRACE(c.tokenLevel);
        // Set before the reload because the upgrade takes effect when the level is built, not on
        // the level already on screen.
        Profile().SetToken(c.tokenLevel);
        ReloadLevel();
        EXPECT_EQ(Player().TokenCount(), c.startingTokens);
        for (int i = 0; i < Player().TokenCount(); ++i) EXPECT_NE(Player().GetTokenEntity(i), nullptr);
        // The shift is applied to the platform's parent. Its local z is compared with the value
        // written in the level's template, so the check holds wherever the level's author placed
        // that node.
        Platform::Transform* parent = Mediator().Scene().PlatformEntity()->GetTransform().Parent();
        ASSERT_NE(parent, nullptr);
        auto& assets = game->Root().Resolve<Platform::AssetDatabase>();
        const auto authored =
            AuthoredZ(assets.LoadJson(Mediator().LevelLoaderSystem().Level().LevelPrefab().Path()),
                      parent->GetGameObject().Name());
        ASSERT_TRUE(authored);
        EXPECT_NEAR(parent->LocalPosition().z - *authored, c.shift, 1e-4f);
    }
}

// --- The finish ----------------------------------------------------------------------

TEST_F(LevelController, WonTokensStackOnTheResultNodesOneLayerPerPassAndPayMultiplierTimesTokensTimesIncome) {
    // Seven tokens on five nodes make one full pass of five and a second pass of two: nodes 0 and
    // 1 hold two tokens and the other three hold one.
    Boot();
    Profile().SetIncome(3);
    FinishWith(7);
    Game::FinishBlockEntity& finish = Finish();
    const auto& nodes = finish.SlotMachineResultTransforms();
    ASSERT_EQ(nodes.size(), 5u) << "the shipped machine has five result nodes";
    auto& assets = game->Root().Resolve<Platform::AssetDatabase>();
    // The expected layer height comes from the token template itself, so the test follows a change
    // of the token's model.
    const float h = Game::TokenGroupEntity::TokenHeight(assets, Mediator().LevelLoaderSystem().TokenPrefabs().front().Path());
    ASSERT_GT(h, 0);

    for (size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(i);
        Platform::Transform& node = *nodes[i];
        ASSERT_EQ(node.ChildCount(), i < 2 ? 2 : 1);
        std::vector<float> heights;
        for (int k = 0; k < node.ChildCount(); ++k) {
            Platform::Transform& token = node.GetChild(k);
            EXPECT_NE(token.GetGameObject().GetComponent<Game::TokenEntity>(), nullptr);
            const Platform::Vector3 p = token.LocalPosition();
            EXPECT_NEAR(std::hypot(p.x, p.z), 0.1f, 1e-4f) << "each token sits 0.1 off the stack's centre";
            heights.push_back(p.y);
        }
        // Sorted so that the check does not depend on the order of the children: the lower token
        // rests at 0 and the upper one exactly one token height above.
        std::sort(heights.begin(), heights.end());
        EXPECT_NEAR(heights[0], 0, 1e-5f);
        if (heights.size() == 2) {
            EXPECT_NEAR(heights[1], h, 1e-5f);
        }
    }
    const int multiplier = finish.Multiplier();
    EXPECT_TRUE(multiplier == 2 || multiplier == 4 || multiplier == 8) << multiplier;
    // With the income level at 3, a multiplier of 8 pays 8 x 7 x 3 = 168 coins. The test accepts
    // whichever of the three multipliers the seed brings up and computes the payout from it.
    EXPECT_EQ(Mediator().CollectedCoins(), static_cast<int64_t>(multiplier) * 7 * 3);
    EXPECT_TRUE(finish.GetTransform().Find("Value")->GetGameObject().ActiveSelf()) << "the coin value is shown";
}

// The slot machine's win and emoji rise where the level title stands: the title fades
// out at the finish and is back for the next level.
TEST_F(LevelController, TheLevelTitleStepsAsideAtTheFinishAndReturnsWithTheNextLevel) {
    Boot();
    // Looked up on every call, since the reload further down replaces the title bar along with its
    // scene.
    auto title = [&]() -> Platform::TextLabel& { return *Mediator().Scene().TitleBarView()->_titleTMP; };
    EXPECT_FLOAT_EQ(title().Alpha(), 1);
    StartRun();
    Advance(0.5);
    EXPECT_FLOAT_EQ(title().Alpha(), 1) << "the title stays while the level plays";
    FinishWith(3);
    EXPECT_FLOAT_EQ(title().Alpha(), 0);
    ReloadLevel();
    EXPECT_FLOAT_EQ(title().Alpha(), 1);
    // Full opacity alone could be the old title showing again, so the text is also checked for the
    // new level's number.
    EXPECT_NE(title().Text().find(std::to_string(Mediator().LevelLoaderSystem().LevelIndex())), std::string::npos);
}

// At the finish the camera rises and looks up, so the machine, its win and the emoji are
// in the picture on every phone shape; the next level starts from the designed framing.
TEST_F(LevelController, TheCameraRisesToTheSlotMachineAtTheFinish) {
    using Mediator_ = Game::GameSceneMediator;
    Boot();
    auto rig = [&]() -> Platform::FollowRig& { return *Mediator().Scene().VirtualCameraEntity()->FollowStage(); };
    // A copy, not a reference: the finish changes the rig's offset, and the reload replaces the
    // rig.
    const Platform::Vector3 designed = rig().FollowOffset();
    StartRun();
    FinishWith(2);
    // FinishWith() returns once the wheels have stopped, which is already some time after the
    // finish was triggered. Waiting the full duration on top makes sure the camera move is over.
    Advance(Mediator_::FinishCameraDuration);
    EXPECT_NEAR(rig().FollowOffset().y, Mediator_::FinishFollowOffset.y, 1e-3f);
    EXPECT_NEAR(rig().FollowOffset().z, Mediator_::FinishFollowOffset.z, 1e-3f);
    EXPECT_NEAR(rig().TrackedObjectOffset().y, Mediator_::FinishTrackedObjectOffset.y, 1e-3f);
    ReloadLevel();
    EXPECT_NEAR(rig().FollowOffset().y, designed.y, 1e-5f);
    EXPECT_NEAR(rig().FollowOffset().z, designed.z, 1e-5f);
}

// The track answers pickups and knock-offs with a burst at the chip, and the slot win
// with the machine's confetti and sparkles.
TEST_F(LevelController, PickupsKnockOffsAndTheSlotWinBurstIntoParticles) {
    Boot();
    StartRun();
    // Throws when the path or the emitter is missing, because a lambda returning a reference has
    // no null to give back.
    auto emitterAt = [&](Platform::Transform& root, const char* path) -> Platform::ParticleEmitter& {
        Platform::Transform* t = root.Find(path);
        if (!t || !t->GetGameObject().GetComponent<Platform::ParticleEmitter>())
            throw std::logic_error(std::string("no emitter at ") + path);
        return *t->GetGameObject().GetComponent<Platform::ParticleEmitter>();
    };
    Platform::Transform& sceneRoot = Mediator().Scene().GetTransform();
    Platform::ParticleEmitter& collect = emitterAt(sceneRoot, "Effects/Collect");
    Platform::ParticleEmitter& knockOff = emitterAt(sceneRoot, "Effects/KnockOff");

    // Any chip that is not part of the runner's chain will do; the loop keeps the last match it
    // finds.
    std::vector<Game::TokenEntity*> tokens;
    game->App().Scenes().FindObjectsOfType(tokens);
    Game::TokenEntity* loose = nullptr;
    for (Game::TokenEntity* t : tokens)
        if (t->CurrentState() == Game::TokenEntity::State::Free || t->CurrentState() == Game::TokenEntity::State::Idle) loose = t;
    ASSERT_TRUE(loose) << "the first level has no loose chip";
    // The position is copied before the pickup, because joining the chain can move the chip away
    // from the spot where the burst belongs.
    const Platform::Vector3 at = loose->GetTransform().Position();
    EXPECT_EQ(collect.ParticleCount(), 0);
    // The signal is handed straight to the mediator, so no collision has to be staged. The pickup
    // also fills the chain, which the knock-off below needs: it hits the last chip of the chain.
    Mediator().OnTokenTriggered(Game::TokenTriggeredSignal(loose));
    ASSERT_GT(collect.ParticleCount(), 0) << "a pickup made no sparkle";
    EXPECT_LT(glm::length(collect.Particles()[0].position - at), 0.5f) << "the sparkle is not where the chip was";

    ASSERT_GT(Player().TokenCount(), 0);
    EXPECT_EQ(knockOff.ParticleCount(), 0);
    Mediator().OnObstacleTriggered(Game::ObstacleTriggeredSignal(Player().GetTokenEntity(Player().TokenCount() - 1)));
    EXPECT_GT(knockOff.ParticleCount(), 0) << "a knock-off made no burst";

    FinishWith(5);
    for (const char* name : {"Confetti", "Sparkles"})
        EXPECT_GT(emitterAt(Finish().GetTransform(), name).ParticleCount(), 10) << name << " did not burst at the win";
}

TEST_F(LevelController, PayoutsAndTheLevelNumberStopAtTheirLimitsInsteadOfWrapping) {
    // In the last case 2147483647 squared still fits in 64 bits at about 4.6e18, but times 3
    // tokens it passes INT64_MAX, about 9.2e18, so the payout must stop at that limit. In the
    // first, -5 counts as 1, giving 1 x 3 x 2 = 6.
    const struct {
        const char* name;
        const char* multiplier;  // the remote multiplier of the one kind that can come up
        int32_t income;
        int tokens;
        int64_t coins;
    } cases[] = {
        {"a remote multiplier below one pays as one", "-5", 2, 3, 6},
        {"a zero multiplier pays as one", "0", 1, 4, 4},
        {"multiplier and income at the int limit", "2147483647", INT32_MAX, 3, INT64_MAX},
    };
    for (const auto& c : cases) {
        Boot(std::string(R"({"SlotMachine": {"Probabilities": {"1": 1}, "Multipliers": {"1": )") + c.multiplier +
             R"(, "2": 4, "3": 8}}})");
        Profile().SetIncome(c.income);
        Profile().SetLevelIndex(INT32_MAX);
        FinishWith(c.tokens);
        EXPECT_EQ(Mediator().CollectedCoins(), c.coins) << c.name;
        // The level number advances with the report, not at the finish, so the wait has to run
        // past the report delay before the number means anything.
        Advance(Game::GameSceneMediator::LevelFinishDelaySeconds + 0.1);
        EXPECT_EQ(Profile().LevelIndex(), INT32_MAX) << c.name << ": the last level number stays, it does not wrap";
    }
}

// At the finish the chain has gone into the machine, which shows what it won: the
// runner's own label (a "$0" over an empty chain by then) goes, win or not.
TEST_F(LevelController, TheRunnersValueLabelGoesAtTheFinishAndTheMachineShowsTheWin) {
    // Zero tokens win nothing, so the machine shows no value either; seven do. The runner's label
    // must go in both cases.
    const struct {
        int tokens;
        bool machineShowsValue;
    } cases[] = {{0, false}, {7, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tokens);
        Boot();
        StartRun();
        Platform::GameObject& runnerLabel = Player().GetTransform().Find("Value")->GetGameObject();
        ASSERT_TRUE(runnerLabel.ActiveSelf()) << "the runner's value shows while the level plays";
        FinishWith(c.tokens);
        EXPECT_FALSE(runnerLabel.ActiveSelf());
        EXPECT_EQ(Finish().GetTransform().Find("Value")->GetGameObject().ActiveSelf(), c.machineShowsValue);
        Advance(1);
        EXPECT_FALSE(runnerLabel.ActiveSelf()) << "the runner's label came back before the report";
    }
}

TEST_F(LevelController, WithNoTokenAtTheFinishTheReportStillComesAfterOneAndAQuarterSecondsOfRealTime) {
    Boot();
    FinishWith(0);
    Game::FinishBlockEntity& finish = Finish();
    for (const auto& node : finish.SlotMachineResultTransforms()) EXPECT_EQ(node->ChildCount(), 0);
    EXPECT_EQ(Mediator().CollectedCoins(), 0);
    EXPECT_FALSE(finish.GetTransform().Find("Value")->GetGameObject().ActiveSelf()) << "no value label for 0 coins";

    // Slowed game time must not hold the report back.
    auto& clock = game->App().GetClock();
    clock.SetTimeScale(0.25f);
    // Taken in the frame in which the wheels were seen to stop, which is the moment the delay is
    // measured from.
    const double stoppedAt = clock.UnscaledTimeAsDouble();
    auto reportShown = [&] {
        return dynamic_cast<Game::LevelReportPopupView*>(Mediator().Scene().GetPopupController().ActivePopupView()) !=
               nullptr;
    };
    // The report must stay away until 0.05 seconds before the deadline and be up after a further
    // 0.1 seconds, so the delay is pinned from both sides. At a quarter of normal speed a delay on
    // game time would take four times as long and fail the second check.
    while (clock.UnscaledTimeAsDouble() < stoppedAt + Game::GameSceneMediator::LevelFinishDelaySeconds - 0.05) {
        Frame();
        ASSERT_FALSE(reportShown()) << "at " << clock.UnscaledTimeAsDouble() - stoppedAt << " s";
    }
    Advance(0.1);
    EXPECT_TRUE(reportShown());
    const auto* report = dynamic_cast<Game::LevelReportPopupView*>(Mediator().Scene().GetPopupController().ActivePopupView());
    ASSERT_NE(report, nullptr);
}

TEST_F(LevelController, LeavingTheLevelBeforeTheReportKeepsTheLevelNumber) {
    Boot();
    const int32_t level = Profile().LevelIndex();
    FinishWith(3);
    // One second is shorter than the report delay, so the level is left while the report is still
    // pending.
    Advance(1.0);
    ReloadLevel();
    // Long enough for a timer surviving from the old level to fire. If one did, it would raise the
    // level number or open a report in the new level.
    Advance(3.0);
    EXPECT_EQ(Profile().LevelIndex(), level);
    EXPECT_EQ(Mediator().Stage(), Game::GameStage::Idle);
    EXPECT_EQ(Mediator().Scene().GetPopupController().ActivePopupView(), nullptr) << "no report in the new level";

    // Staying for the report advances it, once.
    FinishWith(3);
    Advance(1.5);
    EXPECT_EQ(Profile().LevelIndex(), level + 1);
    // Further time with the report open must not count the same finish again.
    Advance(3.0);
    EXPECT_EQ(Profile().LevelIndex(), level + 1);
}

// --- Result mood and the screens after the report -------------------------------------

namespace {
struct MoodCase {
    const char* name;
    int multiplierForNoMatch;
    Game::ChallengeResultType mood;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages in place of its raw bytes.
void PrintTo(const MoodCase& c, std::ostream* os) { *os << c.name; }
// A path without a slash comes back whole: find_last_of gives npos, and npos + 1 wraps to 0.
std::string Basename(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }
}  // namespace

// Keeps the helpers of the plain fixture and adds GetParam(), so TEST_P can use both.
class LevelControllerMood : public LevelController, public ::testing::WithParamInterface<MoodCase> {};

TEST_P(LevelControllerMood, TheMultiplierPicksTheEmojiMood) {
    const MoodCase c = GetParam();
    // Only the no-match kind can come up, paying the case's multiplier.
    Boot(R"({"SlotMachine": {"Probabilities": {"1": 1, "2": 0, "3": 0}, "Multipliers": {"1": )" +
         std::to_string(c.multiplierForNoMatch) + R"(, "2": 4, "3": 8}}})");
    FinishWith(2);
    // Confirms that the remote values took effect; otherwise the emoji check below would be
    // testing some other multiplier.
    ASSERT_EQ(Finish().Multiplier(), c.multiplierForNoMatch);
    std::set<std::string> expected, other;
    // Sorts the emoji template names into those of the expected mood and those of the other moods.
    // An instantiated object is compared by its name, so the folder part of the path is cut off.
    for (const auto& entry : Mediator().LevelLoaderSystem().EmojiPrefabs())
        for (const auto& t : entry.Value()) (entry.Key() == c.mood ? expected : other).insert(Basename(t.Path()));
    std::string shown;
    Platform::Transform& holder = EmojiHolder();
    for (int i = 0; i < holder.ChildCount(); ++i)
        if (holder.GetChild(i).GetGameObject().Name() != "Multiplier") shown = holder.GetChild(i).GetGameObject().Name();
    EXPECT_TRUE(expected.count(shown)) << shown;
    // Not implied by the line above: an emoji listed under two moods would pass there and fail
    // here.
    EXPECT_FALSE(other.count(shown)) << shown;
}

// The third argument supplies readable test names from the case names, which must therefore be
// unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Moods, LevelControllerMood,
                         ::testing::Values(MoodCase{"x1IsNormal", 1, Game::ChallengeResultType::Normal},
                                           MoodCase{"x2IsHappy", 2, Game::ChallengeResultType::Happy},
                                           MoodCase{"x8IsHappy", 8, Game::ChallengeResultType::Happy}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
struct AfterReportCase {
    const char* name;
    const char* remoteValues;
    bool upgradePopup;
};
void PrintTo(const AfterReportCase& c, std::ostream* os) { *os << c.name; }
}  // namespace

class LevelControllerAfterReport : public LevelController, public ::testing::WithParamInterface<AfterReportCase> {};

TEST_P(LevelControllerAfterReport, TheUpgradeOptionDecidesWhetherTheUpgradePopupFollowsTheReport) {
    const AfterReportCase c = GetParam();
    Boot(c.remoteValues);
    FinishWith(2);
    auto& popups = Mediator().Scene().GetPopupController();
    Advance(Game::GameSceneMediator::LevelFinishDelaySeconds + 0.1);
    auto* report = dynamic_cast<Game::LevelReportPopupView*>(popups.ActivePopupView());
    ASSERT_NE(report, nullptr);
    // The claim button appears after a delay and then takes time to reveal itself. The click is
    // made once both have passed, as a player would make it.
    Advance(Game::LevelReportPopupView::ClaimButtonRevealDelay + Game::LevelReportPopupView::ClaimButtonRevealDuration + 0.1);
    report->OnClaimButtonClicked();

    // Taken after the claim; the loop below runs until the active scene's handle differs from it.
    const int handle = SceneHandle();
    bool sawUpgrade = false;
    const double limit = game->App().GetClock().UnscaledTimeAsDouble() + 15;
    // Plays the player's part frame by frame until the next level loads or 15 seconds pass. The
    // loop ends quietly either way, and the handle check after it tells the two apart.
    while (SceneHandle() == handle && game->App().GetClock().UnscaledTimeAsDouble() < limit) {
        auto* active = Mediator().Scene().GetPopupController().ActivePopupView();
        // The flow waits for the player here, so the popup is noted and then continued; without
        // that the next level would not load in the upgrade cases.
        if (auto* upgrade = dynamic_cast<Game::UpgradePopupView*>(active)) {
            sawUpgrade = true;
            upgrade->OnContinueButtonClicked();
        } else if (active && !dynamic_cast<Game::LevelReportPopupView*>(active)) {
            active->Hide();  // an offer the player passes on
        }
        Frame();
    }
    EXPECT_NE(SceneHandle(), handle) << "the next level loads after the report";
    EXPECT_EQ(sawUpgrade, c.upgradePopup);
}

// The first case passes no remote file and so shows the default, in which the upgrade popup
// follows the report. The unknown values 7 and -1 must behave like it, and 1 is the value that
// leaves the popup out.
INSTANTIATE_TEST_SUITE_P(Options, LevelControllerAfterReport,
                         ::testing::Values(AfterReportCase{"LevelEnd", "", true},
                                           AfterReportCase{"Home", R"({"UpgradeOption": 1})", false},
                                           // A value the game does not know is taken as the default.
                                           AfterReportCase{"Unknown7", R"({"UpgradeOption": 7})", true},
                                           AfterReportCase{"UnknownMinus1", R"({"UpgradeOption": -1})", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Waiting levels -----------------------------------------------------------------

namespace {
struct WaitingLevelCase {
    const char* name;
    const char* remoteValues;
    float ratioAfter;  // the offer progress the finish leaves
};
void PrintTo(const WaitingLevelCase& c, std::ostream* os) { *os << c.name; }
}  // namespace

class LevelControllerWaitingLevel : public LevelController, public ::testing::WithParamInterface<WaitingLevelCase> {};

// A level unlocked by an offer is played once and leaves the waiting list at its finish,
// whether offers are still switched on or not; only the offer progress depends on them.
TEST_P(LevelControllerWaitingLevel, AWaitingLevelLeavesTheListAtItsFinish) {
    const WaitingLevelCase c = GetParam();
    Boot(c.remoteValues);
    // Boot() has already loaded an ordinary level by now. Entries added here take effect at the
    // next load, hence the reload before the checks.
    Profile().AddLevelIntoWaitingLevelList(7);
    Profile().AddLevelIntoWaitingLevelList(9);
    ReloadLevel();
    ASSERT_TRUE(Mediator().LevelLoaderSystem().IsLevelFromWaitingList());
    // The level added first is played first, so 7 comes before 9.
    ASSERT_EQ(Mediator().LevelLoaderSystem().LevelId(), 7);
    FinishWith(2);
    EXPECT_EQ(Profile().WaitingLevelList(), std::vector<int32_t>{9}) << "only the level just played leaves";
    // The fresh profile starts with no progress, so one finish leaves exactly one step of 0.25
    // with offers on and 0 with offers off.
    EXPECT_FLOAT_EQ(Profile().ChallengeOfferProgressionRatio(), c.ratioAfter);
    ReloadLevel();
    EXPECT_EQ(Mediator().LevelLoaderSystem().LevelId(), 9) << "the next waiting level follows, not 7 again";
}

// Both cases configure the same step of 0.25 and differ just in the switch, so a different ratio
// can come only from that.
INSTANTIATE_TEST_SUITE_P(
    Offers, LevelControllerWaitingLevel,
    ::testing::Values(
        WaitingLevelCase{"OffersOn", R"({"ShowChallengeOffers": true, "ChallengeOfferPopup": {"ProgressionPercentage": 0.25}})",
                         0.25f},
        WaitingLevelCase{"OffersOff", R"({"ShowChallengeOffers": false, "ChallengeOfferPopup": {"ProgressionPercentage": 0.25}})",
                         0.0f}),
    [](const auto& info) { return std::string(info.param.name); });
