/*
 * Boots the whole game headless on a throwaway data folder and checks what a launch installs,
 * stores, loads and logs. The fixture prepares the folder and the launch options; a test changes
 * those options before it constructs GameBootstrap, then calls Boot and steps frames until the
 * game scene is active. Publisher and ad SDK are steered through the options, so a test can delay
 * or silence them and see whether their answers or the intro's time limit bring up the game. Time
 * is the app's own clock, which moves only as frames are stepped.
 */
#include "game/flow/game_bootstrap.h"

#include "game/ads/iad_manager.h"
#include "game/config/remote_config_manager.h"
#include "game/flow/intro_scene_mediator.h"
#include "game/shared/scene_names.h"
#include "game/profile/preferences_manager.h"
#include "game/telemetry/facebook_analytics_manager.h"
#include "game/telemetry/ihyper_casual_analytics_manager.h"
#include "game/telemetry/quillon_analytics_manager.h"
#include "game/telemetry/adjust_analytics_manager.h"
#include "platform/sdk/json_lines_log.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Velmora;

namespace {

// Compared character by character with the stored text, so field order and number format count as
// well as the values. A new profile field or a changed default has to be entered here too.
constexpr const char* FreshProfile =
    R"({"Music":true,"Sound":true,"Vibration":true,"LevelIndex":1,"Coins":250,"Luck":1,"Token":1,"Income":1,)"
    R"("LastAdTime":0,"LatestUpgradeItem":"Unknown","ReviewPopupTime":0,"ReviewPopupRepetition":0,)"
    R"("UnlockedChallengeOffers":[],"SkippedChallengeOffers":[],"ChallengeOfferProgressionRatio":0.0,)"
    R"("WaitingLevelList":[],"AddedLevelList":[]})";

class Boot : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep tests that run side by side out of each other's folder.
        dataDir = std::filesystem::temp_directory_path() /
                  ("velmora-boot-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Files left behind under the same name would make the launch load an old profile instead
        // of creating a fresh one.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        options.launch.dataDir = dataDir;
        options.launch.assetRoot = VELMORA_ASSET_ROOT;
        options.launch.headless = true;
    }
    // The game is a local of the test body, so it is already destroyed when its folder is deleted.
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    bool InGame(Game::GameBootstrap& game) { return game.App().Scenes().ActiveScene().Name() == Game::SceneNames::GAME; }
    // Seconds of play until the game scene is on, or -1.
    double SecondsUntilGame(Game::GameBootstrap& game, double limit) {
        // The limit is a reading of the app clock, counted from its start and not from this call.
        // At least one frame runs before the scene is checked.
        while (game.App().GetClock().UnscaledTimeAsDouble() < limit) {
            game.App().Frame(1.0 / 60);
            if (InGame(game)) return game.App().GetClock().UnscaledTimeAsDouble();
        }
        // A negative time lies below the bounds the tests set, so a game that never loads fails
        // those checks.
        return -1;
    }

    std::filesystem::path dataDir;
    // Tests must edit this before they construct GameBootstrap from it.
    Game::GameBootstrap::Options options;
};

}  // namespace

TEST_F(Boot, TheApplicationContainerInstallsInTheBootOrder) {
    Game::GameBootstrap game(options);
    game.Boot();
    // The whole list is compared, so an added, dropped or moved installer fails here.
    EXPECT_EQ(game.Project().InstalledSteps(),
              (std::vector<std::string>{"SignalBusInstaller", "FacebookServiceInstaller", "QuillonServiceInstaller",
                                        "AdjustServiceInstaller", "FirebaseServiceInstaller", "ConfigManagerInstaller",
                                        "SceneManagerInstaller", "ThreadManagerInstaller", "PreferencesManagerInstaller",
                                        "VibrationManagerInstaller", "DebugManagerInstaller", "LogManagerInstaller",
                                        "AnalyticsManagerInstaller", "NativeManagerInstaller", "AdManagerInstaller",
                                        "RemoteConfigManagerInstaller", "AudioManagerInstaller", "ProjectInstaller"}));
    const auto analytics = game.Root().ResolveAll<Game::IHyperCasualAnalyticsManager>();
    // Stops the test before the indexes below could run past the end.
    ASSERT_EQ(analytics.size(), 3u);
    // Position matters as well as type: the managers have to resolve in the same relative order as
    // their service installers above.
    EXPECT_NE(dynamic_cast<Game::FacebookAnalyticsManager*>(analytics[0]), nullptr);
    EXPECT_NE(dynamic_cast<Game::QuillonAnalyticsManager*>(analytics[1]), nullptr);
    EXPECT_NE(dynamic_cast<Game::AdjustAnalyticsManager*>(analytics[2]), nullptr);
}

TEST_F(Boot, AFreshDataFolderHoldsTheFreshProfileAndTheGameLoadsOnceTheSdksAnswer) {
    Game::GameBootstrap game(options);
    game.Boot();
    // No frame has run yet, so the fresh profile must already be in the store when Boot returns.
    EXPECT_EQ(game.ProfileStore().GetString(Game::PreferencesManager::Key, ""), FreshProfile);
    EXPECT_EQ(game.App().Scenes().ActiveScene().Name(), Game::SceneNames::QUILLON_INTRO);
    const double loadedAt = SecondsUntilGame(game, 30);
    EXPECT_GT(loadedAt, 1.9) << "the bar fills for 2 s and the ad SDK answers after the publisher";
    EXPECT_LT(loadedAt, 3.0);
    // The fresh profile starts with 0, so any other value shows that the stamp was written.
    EXPECT_NE(game.Root().Resolve<Game::IHyperCasualPreferencesManager>().LastAdTime(), 0)
        << "the last ad time is stamped when the publisher is ready";
    for (const char* file : {"analytics.jsonl", "attribution.jsonl", "crash_log.jsonl", "prefs.json"})
        EXPECT_TRUE(std::filesystem::exists(dataDir / file)) << file;
}

TEST_F(Boot, AnIntroWhoseSdksNeverAnswerGivesUpAfterItsTimeLimitAndLoadsTheGameOnce) {
    // The ad SDK starts only once the publisher is ready, so this one switch silences both and
    // leaves the time limit as the only way into the game.
    options.publisher.passesStartScene = false;
    Game::GameBootstrap game(options);
    game.Boot();
    const double loadedAt = SecondsUntilGame(game, 30);
    // The allowance of 0.05 s is three frames of 1/60 s.
    EXPECT_NEAR(loadedAt, Game::IntroSceneMediator::DefaultTimeoutSeconds, 0.05);

    int gameLoads = 0;
    // Subscribed after the first load, so the count covers repeats only and has to stay at 0.
    game.App().Scenes().SceneLoaded.Add([&](Platform::Scene& s, Platform::LoadSceneMode) {
        gameLoads += s.Name() == Game::SceneNames::GAME;
    });
    game.App().Advance(20);
    EXPECT_EQ(gameLoads, 0) << "nothing loads the game a second time";
}

// However late the publisher's SDK is ready, the ad SDK starts then, once: a publisher
// that answers after the intro gave up must not leave the whole launch without ads.
TEST_F(Boot, TheAdSdkStartsOnceWhenThePublisherIsReadyWhetherTheIntroIsStillUpOrNot) {
    // Only the first row expects a load well before the limit. Ready at 9.5 s and ready at 12 s
    // both expect the game at about 10 s.
    const struct {
        const char* name;
        double publisherReadyAt;
        double gameLoadsFrom, gameLoadsBy;  // the ad SDK's answer, or the intro's time limit
    } cases[] = {
        {"ready while the bar fills", 1.0, 1.9, 3.0},
        {"ready just before the intro gives up", 9.5, 9.95, 10.05},
        {"ready after the intro gave up", 12.0, 9.95, 10.05},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once per test, not once per row. A kept folder would carry the last ad time
        // of the previous row into the final check.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        options.publisher.startSceneSeconds = c.publisherReadyAt;
        // Every rewarded request is filled, so the readiness check below does not hang on chance.
        options.ads.rewardedFillRate = 1.0;
        Game::GameBootstrap game(options);
        int gameLoads = 0, adSdkStarts = 0;
        // Both counters subscribe before Boot, so they include the first load and the first start;
        // the expected count is therefore 1.
        game.App().Scenes().SceneLoaded.Add([&](Platform::Scene& s, Platform::LoadSceneMode) {
            gameLoads += s.Name() == Game::SceneNames::GAME;
        });
        game.AdSdk().Initialized.Add([&](const std::string&) { ++adSdkStarts; });
        game.Boot();
        const double loadedAt = SecondsUntilGame(game, 30);
        EXPECT_GE(loadedAt, c.gameLoadsFrom);
        EXPECT_LE(loadedAt, c.gameLoadsBy);
        // Plays on to 30 s on the clock. In the last row the game loads at about 10 s, and the
        // publisher's answer at 12 s falls into this stretch.
        game.App().Advance(30 - game.App().GetClock().UnscaledTimeAsDouble());

        auto& ads = game.Root().Resolve<Game::IAdManager>();
        EXPECT_TRUE(game.AdSdk().IsInitialized());
        EXPECT_TRUE(ads.IsBannerReady()) << "the ad manager heard the SDK start";
        EXPECT_TRUE(ads.IsRewardedVideoReady()) << "a rewarded video loaded after the start";
        EXPECT_EQ(adSdkStarts, 1);
        EXPECT_EQ(gameLoads, 1) << "the game loads once, whoever answers last";
        EXPECT_NE(game.Root().Resolve<Game::IHyperCasualPreferencesManager>().LastAdTime(), 0)
            << "the last ad time is stamped when the publisher is ready";
    }
}

TEST_F(Boot, AnAdSdkThatNeverStartsStillLetsTheGameLoad) {
    // The publisher keeps its default behaviour here, so the ad SDK alone holds up the intro until
    // the limit.
    options.ads.initializes = false;
    Game::GameBootstrap game(options);
    game.Boot();
    EXPECT_NEAR(SecondsUntilGame(game, 30), Game::IntroSceneMediator::DefaultTimeoutSeconds, 0.05);
}

TEST_F(Boot, ACorruptedProfileBootsToDefaultsKeepingTheOldTextAndLoggingIt) {
    {
        // The inner block closes this store before the game opens the same file.
        Platform::KeyValueStore store(dataDir / Game::GameBootstrap::ProfileFileName);
        // The text breaks off after a readable coin count. The profile must not pick up 99999 from
        // it: broken text is dropped as a whole and the default 250 applies.
        store.SetString(Game::PreferencesManager::Key, "{\"Coins\": 99999, broken");
        store.Flush();
    }
    Game::GameBootstrap game(options);
    game.Boot();
    auto& profile = game.Root().Resolve<Game::IHyperCasualPreferencesManager>();
    EXPECT_EQ(profile.Coins(), 250);
    // The returned time is not needed; the launch is only played into the game scene before the
    // log and the store are read.
    SecondsUntilGame(game, 30);
    const auto lines = Platform::JsonLinesLog::ReadAll(dataDir / "crash_log.jsonl");
    // Messages from all lines are joined, so the search does not depend on which entry holds the
    // text. Entries without a message are skipped.
    std::string logged;
    for (const auto& line : lines)
        if (line.contains("message")) logged += line["message"].get<std::string>() + "\n";
    EXPECT_NE(logged.find("PreferencesData.corrupt-"), std::string::npos) << logged;
    // The normal key now holds a valid default profile, while the old text lives on under the name
    // that was logged.
    const std::string stored = game.ProfileStore().GetString(Game::PreferencesManager::Key, "");
    EXPECT_NE(stored.find("\"Coins\":250"), std::string::npos);
}

TEST_F(Boot, RemoteValuesFromTheFileReachTheRemoteConfiguration) {
    const auto file = dataDir / "remote.json";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the game is constructed.
    std::ofstream(file) << R"({"UpgradeOption": 1, "Interstitial": {"Interval": 60}, "LevelOrder": {"Normal": [5]}})";
    options.launch.remoteConfigFile = file;
    Game::GameBootstrap game(options);
    game.Boot();
    auto& config = game.Root().Resolve<Game::RemoteConfigManager>();
    EXPECT_EQ(config.GetInterstitialInterval(), 30) << "defaults until the publisher is ready";
    // The publisher becomes ready during this stretch, and the file's values replace the defaults.
    SecondsUntilGame(game, 30);
    EXPECT_EQ(config.GetInterstitialInterval(), 60);
    // The file gives an Interval but no starting level, so this value has to come out as 0
    // although its group is present.
    EXPECT_EQ(config.GetInterstitialStartShowingFromLevel(), 0);
    EXPECT_EQ(config.UpgradeOption(), Game::UpgradeOption::Home);
    // If the key had been read, the list would hold the single level 5 instead of 19 levels.
    EXPECT_EQ(config.LevelOrderNormalLevels().size(), 19u) << "the unsuffixed level order key is ignored";
}
