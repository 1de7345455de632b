// What a level played by the bot asks the audio device for, in the real game booted from
// the shipped assets on simulated time, with the silent device keeping the calls.
#include "game/bots/game_bot.h"
#include "game/finish/finish_block_entity.h"
#include "game/flow/game_bootstrap.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_scene_mediator.h"
#include "game/profile/ipreferences_manager.h"
#include "game/shared/scene_names.h"
#include "game/ui/settings_popup_view.h"
#include "platform/scene/scene_system.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_hit_tester.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace Velmora;
using Platform::AudioBus;
using Platform::AudioCall;

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;

// One effect request as the test saw it. Time and stage are read after the frame has run, so
// sounds asked for in the same frame carry an identical time.
struct Heard {
    std::string sound;
    double time;  // scaled game time of the frame it was asked for in
    Game::GameStage stage;
};

class LevelSounds : public ::testing::Test {
protected:
    // `remoteValues`: a remote value file under tools/remote, or none.
    void Boot(const std::string& remoteValues = "") {
        Game::GameBootstrap::Options options;
        if (!remoteValues.empty())
            options.launch.remoteConfigFile = std::filesystem::path(VELMORA_ASSET_ROOT) / "../tools/remote" / remoteValues;
        // The folder belongs to the fixture, not to the game, so a second Boot in the same test
        // finds what the first game saved.
        options.launch.dataDir = data.Path();
        options.launch.assetRoot = VELMORA_ASSET_ROOT;
        options.launch.headless = true;
        // A fixed seed with fixed frame lengths keeps a run repeatable.
        options.launch.seed = 5;
        game = std::make_unique<Game::GameBootstrap>(options);
        game->Boot();
        const double limit = Clock().UnscaledTimeAsDouble() + 30;
        while (!Mediator()) {
            // A scene that never loads becomes a failure after 30 s of unscaled clock time and not
            // an endless loop. The fatal assertion leaves only Boot; the test body that called it
            // goes on.
            ASSERT_LT(Clock().UnscaledTimeAsDouble(), limit) << "the game scene never came up";
            game->App().Frame(FrameSeconds);
        }
    }
    const Platform::Clock& Clock() { return game->App().GetClock(); }
    // Null until the game scene is the active one and its container has a mediator, which is what
    // Boot waits for. The pointer belongs to the running game, so fetch it again after each Boot.
    Game::GameSceneMediator* Mediator() {
        Platform::Container* scene = game->ActiveSceneContainer();
        if (!scene || game->App().Scenes().ActiveScene().Name() != Game::SceneNames::GAME) return nullptr;
        return scene->TryResolve<Game::GameSceneMediator>();
    }
    Game::IPreferencesManager& Switches() { return game->Root().Resolve<Game::IPreferencesManager>(); }
    Platform::SilentAudioDevice& Device() { return game->SilentAudio(); }
    void Frame() { game->App().Frame(FrameSeconds); }

    // The greedy bot plays the level on screen until the report is up; every one-shot
    // asked for on the way, with when and in which stage.
    std::vector<Heard> PlayLevel() {
        auto bot = Game::GameBot::Create("greedy");
        Game::GameSceneMediator* mediator = Mediator();
        std::vector<Heard> heard;
        // Starting from the calls already made keeps sounds of the boot, or of an earlier step in
        // the test, out of the result.
        size_t seen = Device().Calls().size();
        const double limit = Clock().TimeAsDouble() + 180;
        // Any active popup ends the loop, not only the report, so calling this with a popup
        // already open returns an empty list.
        while (!mediator->Scene().GetPopupController().ActivePopupView()) {
            if (Clock().TimeAsDouble() > limit) {
                // A fatal ASSERT cannot be used in a function that returns a value, so the failure
                // is added by hand and the sounds heard so far are still returned.
                ADD_FAILURE() << "the level never ended";
                break;
            }
            // The bot acts before the frame, so the input it gives is there for that same frame to
            // process.
            bot->Frame(mediator, game->Input());
            Frame();
            const auto& calls = Device().Calls();
            // `seen` walks on through the device's list and assumes that it only grows; clearing
            // the calls while a level plays would make this skip sounds.
            for (; seen < calls.size(); ++seen)
                if (calls[seen].CallKind == AudioCall::Kind::OneShot)
                    heard.push_back({calls[seen].Sound, Clock().TimeAsDouble(), mediator->Stage()});
        }
        return heard;
    }

    // Declared before `game`, so the game is destroyed first and the folder is still there while
    // it shuts down.
    Testing::TempFolder data;
    std::unique_ptr<Game::GameBootstrap> game;
};

// Returns a pointer into the given vector, valid while that vector is unchanged, or null when the
// sound never came.
const Heard* First(const std::vector<Heard>& heard, const std::string& sound) {
    const auto it = std::find_if(heard.begin(), heard.end(), [&](const Heard& h) { return h.sound == sound; });
    return it == heard.end() ? nullptr : &*it;
}

}  // namespace

TEST_F(LevelSounds, ABotsLevelSoundsItsPickupsTheLeverTheThreeWheelsAndTheWinInOrder) {
    Boot();
    const std::vector<Heard> heard = PlayLevel();

    const Heard* pickup = First(heard, "ChipCollected");
    const Heard* lever = First(heard, "SlotLever");
    ASSERT_TRUE(pickup) << "the bot picked up nothing, or it was not heard";
    ASSERT_TRUE(lever);
    EXPECT_EQ(pickup->stage, Game::GameStage::Playing);
    EXPECT_EQ(lever->stage, Game::GameStage::Finished) << "the lever sounds as the runner reaches the slot";
    EXPECT_LT(pickup->time, lever->time);

    // From the lever on: the three wheels stop 2, 3 and 4 s after it, the last one with
    // the fanfare of the run's multiplier.
    std::vector<Heard> slot;
    // Pickup and coin-counting sounds can fall between those of the slot, so they are left out
    // before positions are compared. The >= keeps the lever itself, which becomes slot[0].
    for (const Heard& h : heard)
        if (h.time >= lever->time && h.sound != "ChipCollected" && h.sound != "CoinsCount") slot.push_back(h);
    const int32_t multiplier = Mediator()->Finish()->Multiplier();
    // The same borders as in the audio manager's own test: a multiplier of 4 gives "SlotWin", 5
    // gives "SlotWinBig".
    const std::string win = multiplier >= 5 ? "SlotWinBig" : multiplier >= 3 ? "SlotWin" : "SlotWinSmall";
    // Five are needed for the indexing below: lever, three wheels, win. More may follow, such as
    // the report's "PopupOpen".
    ASSERT_GE(slot.size(), 5u);
    std::vector<std::string> names;
    for (size_t i = 0; i < 5; ++i) names.push_back(slot[i].sound);
    EXPECT_EQ(names, (std::vector<std::string>{"SlotLever", "WheelStop", "WheelStop", "WheelStop", win}));
    // Wheel w is expected 2 + w seconds after the lever, within two frames (about 0.033 s), since
    // sounds are only timed to whole frames.
    for (size_t w = 0; w < 3; ++w)
        EXPECT_NEAR(slot[1 + w].time - lever->time, 2.0 + static_cast<double>(w), 2 * FrameSeconds) << "wheel " << w;
    // Exact equality holds for sounds of one frame, because PlayLevel stamps them with the same
    // clock reading.
    EXPECT_DOUBLE_EQ(slot[4].time, slot[3].time) << "the win sounds with the last wheel";
    EXPECT_EQ(heard.back().sound, "PopupOpen") << "the report comes up with its own sound";
}

TEST_F(LevelSounds, EveryChallengeOnTheWaySoundsItsBetsItsStartAndItsResult) {
    for (const char* remote : {"race_test_level.json", "chance_table_test_level.json", "contest_test_level.json"}) {
        SCOPED_TRACE(remote);
        // Without this the old game would live on while the new one is built, as an assignment to
        // `game` constructs the new object before it releases the old.
        game.reset();
        Boot(remote);
        std::vector<std::string> challengeSounds;
        for (const Heard& h : PlayLevel())
            if (h.sound == "LensBet" || h.sound == "ChallengeStart" || h.sound == "ChallengeWin" ||
                h.sound == "ChallengeLose")
                challengeSounds.push_back(h.sound);
        ASSERT_FALSE(challengeSounds.empty()) << "the level's challenges made no sound";
        // Bets come before their challenge starts, and every start ends in one stinger.
        int open = 0, starts = 0;
        // `open` is 1 between a start and its result. For LensBet, ChallengeStart, ChallengeWin it
        // goes 0, 1, 0 and `starts` ends at 1; bets pass through uncounted. A result sets it to 0
        // instead of subtracting, so one stray result does not upset the checks after it.
        for (const std::string& s : challengeSounds) {
            if (s == "ChallengeStart") {
                EXPECT_EQ(open, 0) << "a challenge started before the last one had its result";
                ++open;
                ++starts;
            } else if (s == "ChallengeWin" || s == "ChallengeLose") {
                EXPECT_EQ(open, 1) << "a result without a challenge";
                open = 0;
            }
        }
        EXPECT_GT(starts, 0);
        EXPECT_EQ(open, 0) << "the last challenge never sounded its result";
        EXPECT_EQ(challengeSounds.front(), "LensBet") << "the bot bets before it reaches the first lenses";
    }
}

TEST_F(LevelSounds, WithTheSoundSwitchOffALevelAsksForNoEffectAtAll) {
    Boot();
    Switches().SetSound(false);
    // The profile change reaches the device during a frame, so one has to pass before the mute is
    // checked and the level is played.
    Frame();
    EXPECT_TRUE(Device().IsBusMuted(AudioBus::Effects));
    const std::vector<Heard> heard = PlayLevel();
    EXPECT_TRUE(heard.empty()) << heard.size() << " effects, the first " << heard.front().sound;
    EXPECT_EQ(Device().PlayingMusic(), "PlayLoop") << "the music has its own switch";
}

TEST_F(LevelSounds, AFingersTapOnAButtonClicksButTheBotsPressesDoNot) {
    Boot();
    auto& hits = game->Root().Resolve<Platform::UiHitTester>();
    std::vector<Platform::Button*> buttons;
    game->App().Scenes().FindObjectsOfType(buttons);
    std::optional<Platform::Vector2> at;
    for (Platform::Button* b : buttons) {
        const auto* rect = b->GetComponent<Platform::RectTransform>();
        if (!rect || !b->Interactable()) continue;
        const Platform::Rect r = rect->ScreenRect(game->GetScreen());
        const Platform::Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
        // A button qualifies only if the hit test at its centre returns that very button; one that
        // is covered by something else would not receive the tap. The first that qualifies is
        // kept.
        if (hits.Raycast(centre).button == b && !at) at = centre;
    }
    ASSERT_TRUE(at) << "the home screen shows no button";
    // Drops the sounds of the boot, so that the first one-shot afterwards belongs to the tap.
    Device().ClearCalls();
    ASSERT_TRUE(hits.ClickAt(*at));
    const auto heard = Device().OneShots();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), "ButtonTap");

    Device().ClearCalls();
    // Click() goes round the hit tester, and it is the path through the tester that makes the tap
    // sound. The press may still cause other sounds, so only "ButtonTap" is ruled out.
    buttons.front()->Click();  // as the bots and the screens' own code press them
    for (const std::string& s : Device().OneShots()) EXPECT_NE(s, "ButtonTap");
}

TEST_F(LevelSounds, TheMusicSwitchInTheSettingsStopsAndStartsTheLoopAndIsKeptForTheNextStart) {
    Boot();
    EXPECT_EQ(Device().PlayingMusic(), "PlayLoop") << "the loop plays from the first level on";
    auto& popups = Mediator()->Scene().GetPopupController();
    popups.ShowPopupView("SettingsPopupView");
    Frame();
    // Gives null when no popup is active or another kind is showing, and the assertion then stops
    // the test before the pointer is used.
    auto* settings = dynamic_cast<Game::SettingsPopupView*>(popups.ActivePopupView());
    ASSERT_TRUE(settings);
    EXPECT_EQ(Device().OneShots().back(), "PopupOpen");

    // The handler flips the switch, so the calls in this test run off, on, off, and music is off
    // when the game is shut down.
    settings->OnMusicsButtonClicked();
    Frame();
    EXPECT_EQ(Device().PlayingMusic(), "");
    EXPECT_TRUE(Device().IsBusMuted(AudioBus::Music));
    settings->OnMusicsButtonClicked();
    Frame();
    EXPECT_EQ(Device().PlayingMusic(), "PlayLoop");

    settings->OnMusicsButtonClicked();
    settings->OnSoundsButtonClicked();
    Frame();
    EXPECT_TRUE(Device().IsBusMuted(AudioBus::Effects));

    // The next start honours both switches from its first frame.
    game.reset();
    Boot();
    EXPECT_EQ(Device().PlayingMusic(), "");
    EXPECT_TRUE(Device().IsBusMuted(AudioBus::Effects));
    EXPECT_TRUE(Device().IsBusMuted(AudioBus::Music));
    // Stricter than an empty PlayingMusic: a loop that was started and stopped again during the
    // boot would still have left a PlayMusic call.
    for (const AudioCall& c : Device().Calls()) EXPECT_NE(c.CallKind, AudioCall::Kind::PlayMusic);
}
