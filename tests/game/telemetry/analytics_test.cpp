// Analytics reports: the fan-out to ready providers, what each provider's SDK receives,
// the installer's provider order, and the attribution tokens from the build settings.
#include "game/telemetry/adjust_analytics_manager.h"
#include "game/telemetry/editor_analytics_manager.h"
#include "game/telemetry/facebook_analytics_manager.h"
#include "game/telemetry/ihyper_casual_analytics_manager_extension.h"
#include "game/telemetry/quillon_analytics_manager.h"
#include "game/telemetry/telemetry_test_support.h"

#include <gtest/gtest.h>

#include <set>

using namespace Velmora;
using namespace Velmora::TelemetryTests;
using X = Game::IHyperCasualAnalyticsManagerExtension;

namespace {

// Only these three levels have a token, so a finish of any other level leaves no attribution call.
// The keys are level names as text, not numbers.
const Game::AdjustAnalyticsManager::EventIds TestTokens = {{"10", "aaaa10"}, {"20", "bbbb20"}, {"150", "cccc15"}};

// The three providers over recording SDKs, each with a service the test makes ready.
struct RecordedProviders {
    // All three SDKs write to this one list, so a test sees the order of calls across providers.
    // It comes first because members are built in order of declaration: the SDKs need the list,
    // and the managers need the SDKs.
    CallList calls;
    RecordingSocialSdk socialSdk{calls};
    RecordingPublisherSdk publisherSdk{calls};
    RecordingAttributionSdk attributionSdk{calls};
    Game::FacebookAnalyticsManager facebook{socialSdk};
    Game::QuillonAnalyticsManager quillon{publisherSdk};
    Game::AdjustAnalyticsManager adjust{attributionSdk, TestTokens};
    HandReadyService facebookService, quillonService, adjustService;
    std::vector<Game::IHyperCasualAnalyticsManager*> managers{&facebook, &quillon, &adjust};

    // The services are attached without a bus, each by a direct call, but none is ready yet; a
    // test that leaves out AllReady and SetReady sees no calls at all.
    RecordedProviders() {
        facebook.OnServiceLoaded(Core::BaseServiceLoadedSignal(&facebookService));
        quillon.OnServiceLoaded(Core::BaseServiceLoadedSignal(&quillonService));
        adjust.OnServiceLoaded(Core::BaseServiceLoadedSignal(&adjustService));
    }
    void AllReady() {
        facebookService.SetReady(true);
        quillonService.SetReady(true);
        adjustService.SetReady(true);
    }
};

}  // namespace

// Loaded, started, finished and failed go to the social and the publisher SDK; the button, coin
// and offer reports go to the publisher alone, as custom events. Attribution hears only of a
// finished level that has a token: level 20 adds "bbbb20", level 21 adds nothing.
TEST(AnalyticsReports, EachProviderSendsWhatItsSdkExpects) {
    RecordedProviders p;
    p.AllReady();
    const std::vector<Game::IHyperCasualAnalyticsManager*>& m = p.managers;
    const struct {
        std::function<void()> report;
        std::vector<std::string> calls;
    } cases[] = {
        {[&] { X::SendLevelLoadedEvent(m, "3"); }, {"social Load-Level-3", "publisher custom level_loaded 3"}},
        {[&] { X::SendLevelStartedEvent(m, "3"); }, {"social Start-Level-3", "publisher started 3"}},
        {[&] { X::SendLevelFinishedEvent(m, "20"); },
         {"social Finish-Level-20", "publisher completed 20", "attribution bbbb20"}},
        {[&] { X::SendLevelFinishedEvent(m, "21"); }, {"social Finish-Level-21", "publisher completed 21"}},
        {[&] { X::SendLevelFailedEvent(m, "4"); }, {"social Fail-Level-4", "publisher failed 4"}},
        {[&] { X::SendLevelEndClaimButtonClickedEvent(m, "5", 250); },
         {"publisher custom LevelEndClaimButtonClicked 5 LevelName=\"5\" Coins=250"}},
        {[&] { X::SendLevelEndClaimWithRewardedVideoButtonClickedEvent(m, "5", 3, 750); },
         {"publisher custom LevelEndClaimWithRewardedButtonClicked 5 LevelName=\"5\" Multiplier=3 MultipliedCoins=750"}},
        {[&] { X::SendLuckUpgradeWithCoinsButtonClickedEvent(m, "6", 2, 400); },
         {"publisher custom LuckUpgradeWithCoinsButtonClicked 6 LevelName=\"6\" UpgradeLevel=2 Price=400"}},
        {[&] { X::SendTokenUpgradeWithCoinsButtonClickedEvent(m, "6", 3, 500); },
         {"publisher custom TokenUpgradeWithCoinsButtonClicked 6 LevelName=\"6\" UpgradeLevel=3 Price=500"}},
        {[&] { X::SendIncomeUpgradeWithCoinsButtonClickedEvent(m, "6", 4, 600); },
         {"publisher custom IncomeUpgradeWithCoinsButtonClicked 6 LevelName=\"6\" UpgradeLevel=4 Price=600"}},
        {[&] { X::SendLuckUpgradeWithRewardedVideoButtonClickedEvent(m, "7", 5); },
         {"publisher custom LuckUpgradeWithRewardedVideoButtonClicked 7 LevelName=\"7\" UpgradeLevel=5"}},
        {[&] { X::SendTokenUpgradeWithRewardedVideoButtonClickedEvent(m, "7", 6); },
         {"publisher custom TokenUpgradeWithRewardedVideoClicked 7 LevelName=\"7\" UpgradeLevel=6"}},
        {[&] { X::SendIncomeUpgradeWithRewardedVideoButtonClickedEvent(m, "7", 7); },
         {"publisher custom IncomeUpgradeWithRewardedVideoClicked 7 LevelName=\"7\" UpgradeLevel=7"}},
        {[&] { X::SendLevelEndTotalCoinsEvent(m, "8", 1234); },
         {"publisher custom LevelEndTotalCoins 8 LevelName=\"8\" Coins=1234"}},
        {[&] { X::SendChallengeOfferLoseItButtonClickedEvent(m, "9", 2); },
         {"publisher custom ChallengeOfferLoseItButtonClicked 9 LevelName=\"9\" OfferId=2"}},
        {[&] { X::SendChallengeOfferClaimWithRewardedButtonClickedEvent(m, "9", 3); },
         {"publisher custom ChallengeOfferClaimWithRewardedButtonClicked 9 LevelName=\"9\" OfferId=3"}},
        // A level name that is no number reaches the publisher as level 0.
        {[&] { X::SendLevelEndTotalCoinsEvent(m, "tutorial", 1); },
         {"publisher custom LevelEndTotalCoins 0 LevelName=\"tutorial\" Coins=1"}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Clearing the list first means the comparison covers this report alone, and a call too
        // many fails as well as one missing. In the button, coin and offer events the level
        // appears twice: as the index read from its name and as the text parameter LevelName, so
        // "tutorial" still arrives beside index 0.
        p.calls.clear();
        cases[i].report();
        EXPECT_EQ(p.calls, cases[i].calls) << "case " << i;
    }
}

TEST(AnalyticsReports, AReportReachesNoProviderThatIsNotReadyYet) {
    RecordedProviders p;
    X::SendLevelLoadedEvent(p.managers, "1");  // a slow start: nobody is ready
    p.quillonService.SetReady(true);
    X::SendLevelStartedEvent(p.managers, "1");
    p.facebookService.SetReady(true);
    p.adjustService.SetReady(true);
    // Level 10 is used here because it has a token. With level 1 the attribution provider would
    // send nothing even when ready, and the test could not tell the two apart.
    X::SendLevelFinishedEvent(p.managers, "10");
    // Nothing was kept for later: the first report is gone, the second reached one provider.
    EXPECT_EQ(p.calls, (CallList{"publisher started 1", "social Finish-Level-10", "publisher completed 10",
                                 "attribution aaaa10"}));
}

TEST(AnalyticsReports, TheEditorProviderIsAlwaysReadyAndSendsNothing) {
    Game::EditorAnalyticsManager editor;
    RecordedProviders p;
    p.AllReady();
    // The editor provider reports itself ready with no service attached, and the provider after it
    // in the list must still get the report.
    std::vector<Game::IHyperCasualAnalyticsManager*> managers{&editor, &p.facebook};
    X::SendLevelStartedEvent(managers, "2");
    EXPECT_TRUE(editor.IsServiceReady());
    EXPECT_EQ(editor.Service(), nullptr);
    EXPECT_EQ(p.calls, CallList{"social Start-Level-2"});
}

// The whole name must be one number with at most one sign; spaces around it are allowed. "12a"
// gives 0 and not 12, and 2147483648, one past the largest value, gives 0 rather than wrapping
// round to a negative level. A result of 0 can thus mean level 0 or an unreadable name.
TEST(PublisherLevelIndex, ReadsTheLevelNameAsASigned32BitNumberElseZero) {
    const struct {
        const char* name;
        int32_t level;
    } cases[] = {{"20", 20},       {"0", 0},      {"-3", -3},         {"+7", 7},      {" 12 ", 12},
                 {"2147483647", 2147483647}, {"-2147483648", -2147483648LL}, {"2147483648", 0}, {"", 0},
                 {"1.5", 0},       {"12a", 0},    {"level 3", 0},     {"+-1", 0},     {"--1", 0}, {"+", 0}};
    for (const auto& c : cases) EXPECT_EQ(Game::QuillonAnalyticsManager::ParseLevelIndex(c.name), c.level) << c.name;
}

TEST(AnalyticsManagerInstaller, ListsSocialPublisherAttributionAndReportsReachThemInThatOrder) {
    CallList calls;
    RecordingSocialSdk social(calls);
    RecordingPublisherSdk publisher(calls);
    RecordingAttributionSdk attribution(calls);
    Platform::AssetDatabase assets(VELMORA_ASSET_ROOT);
    Platform::Container c;
    c.InstallSignalBus();
    // The container is given the addresses of these locals. They are declared before it, so they
    // are destroyed after it and stay valid for as long as it may use them.
    c.Bind<Platform::ISocialSdk>().FromInstance(&social);
    c.Bind<Platform::IPublisherSdk>().FromInstance(&publisher);
    c.Bind<Platform::IAttributionSdk>().FromInstance(&attribution);
    c.Bind<Platform::AssetDatabase>().FromInstance(&assets);
    Game::AnalyticsManagerInstaller::InstallBindings(c);
    c.Start();
    const auto managers = c.ResolveAll<Game::IHyperCasualAnalyticsManager>();
    ASSERT_EQ(managers.size(), 3u);
    EXPECT_NE(dynamic_cast<Game::FacebookAnalyticsManager*>(managers[0]), nullptr);
    EXPECT_NE(dynamic_cast<Game::QuillonAnalyticsManager*>(managers[1]), nullptr);
    EXPECT_NE(dynamic_cast<Game::AdjustAnalyticsManager*>(managers[2]), nullptr);
    const auto serviceable = c.ResolveAll<Core::IServiceableManager>();
    ASSERT_EQ(serviceable.size(), 3u);
    // The two lists hold pointers to different base types, so the cast is needed before comparing.
    // Equality shows one object bound under both interfaces, so a service attached through one is
    // seen through the other.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(dynamic_cast<Game::IHyperCasualAnalyticsManager*>(serviceable[i]), managers[i]);

    // Each provider is fed by its own service's loaded signal, and only by it.
    HandReadyService facebook, quillon, adjust;
    for (auto* s : {&facebook, &quillon, &adjust}) s->SetReady(true);
    auto& bus = c.Resolve<Platform::SignalBus>();
    // The attribution signal is fired first, out of list order, and the other two providers must
    // stay without a service.
    bus.Fire(Game::AdjustServiceLoadedSignal(&adjust));
    EXPECT_EQ(managers[2]->Service(), &adjust);
    EXPECT_EQ(managers[0]->Service(), nullptr);
    EXPECT_EQ(managers[1]->Service(), nullptr);
    bus.Fire(Game::FacebookServiceLoadedSignal(&facebook));
    bus.Fire(Game::QuillonServiceLoadedSignal(&quillon));
    EXPECT_EQ(managers[0]->Service(), &facebook);
    EXPECT_EQ(managers[1]->Service(), &quillon);

    // Attribution got its service first, yet its call still comes last: the order of the reports
    // follows the list, not the order of loading.
    X::SendLevelFinishedEvent(managers, "20");
    EXPECT_EQ(calls, (CallList{"social Finish-Level-20", "publisher completed 20", "attribution h4t9vd"}));
}

TEST(AnalyticsOverStandIns, LevelTwentyFinishedReachesEveryLogWithTheAttributionTokenForTwenty) {
    WorldOptions options;
    // The social SDK is ready at once and the publisher after its 0.5 s start scene, so the
    // advance of 1 s is enough for all three.
    options.social = {Platform::StandInSocialSdk::InitOutcome::AlreadyInitialized, 0};
    options.publisher.startSceneSeconds = 0.5;
    TelemetryWorld world(options);
    world.Boot();
    world.app.Advance(1.0);
    const auto managers = world.Analytics();
    // A report to a provider that isn't ready is dropped, so the test stops here instead of
    // failing later on empty logs.
    for (auto* m : managers) ASSERT_TRUE(m->IsServiceReady());
    X::SendLevelFinishedEvent(managers, "20");
    X::SendLevelFinishedEvent(managers, "21");

    // The expected token is read from the settings asset and not written out, so changing a token
    // there needs no change here.
    const std::string token20 =
        world.assets.LoadJson("Settings/Attribution")["eventIdsByLevelIndex"]["20"].get<std::string>();
    std::vector<std::string> tracked;
    for (const auto& r : Records(world.attribution.LogFile()))
        if (r["event"] == "track_event") tracked.push_back(r["token"]);
    EXPECT_EQ(tracked, std::vector<std::string>{token20});  // level 21 has no token

    const auto appEvents = Records(world.social.LogFile());
    ASSERT_EQ(appEvents.size(), 2u);
    EXPECT_EQ(appEvents[0]["event"], "Finish-Level-20");
    EXPECT_NEAR(appEvents[0]["time"].get<double>(), 1.0, 1e-9);

    std::vector<int> completed;
    for (const auto& r : Records(world.publisher.LogFile()))
        if (r["event"] == "level_completed") completed.push_back(r["level"]);
    EXPECT_EQ(completed, (std::vector<int>{20, 21}));
}

TEST(AnalyticsOverStandIns, APlainClaimReachesThePublisherLogWithItsParameters) {
    WorldOptions options;
    options.publisher.startSceneSeconds = 0.2;
    TelemetryWorld world(options);
    world.Boot();
    world.app.Advance(0.5);
    X::SendLevelEndClaimButtonClickedEvent(world.Analytics(), "5", 250);
    const auto records = Records(world.publisher.LogFile());
    ASSERT_FALSE(records.empty());
    // The claim is the last report sent, so it is the last record. Comparing the whole "strings"
    // and "ints" objects also catches a parameter too many or one filed under the wrong type.
    const auto& claim = records.back();
    EXPECT_EQ(claim["event"], "LevelEndClaimButtonClicked");
    EXPECT_EQ(claim["kind"], "custom");
    EXPECT_EQ(claim["level"], 5);
    EXPECT_EQ(claim["strings"], (nlohmann::json{{"LevelName", "5"}}));
    EXPECT_EQ(claim["ints"], (nlohmann::json{{"Coins", 250}}));
}

TEST(AnalyticsOverStandIns, ReportsBeforeTheSdksAreReadyNeverReachTheirLogs) {
    WorldOptions options;
    // The social SDK comes up after 1 s and the publisher after 2 s, so the advance of 3 s below
    // passes both. The two reports sent before it are lost to them and aren't sent later.
    options.social = {Platform::StandInSocialSdk::InitOutcome::SucceedsAfterDelay, 1.0};
    options.publisher.startSceneSeconds = 2.0;
    TelemetryWorld world(options);
    world.Boot();
    // Only the attribution provider is ready right after start.
    X::SendLevelLoadedEvent(world.Analytics(), "1");
    X::SendLevelFinishedEvent(world.Analytics(), "10");
    world.app.Advance(3.0);
    X::SendLevelStartedEvent(world.Analytics(), "2");
    std::vector<std::string> appEvents;
    for (const auto& r : Records(world.social.LogFile())) appEvents.push_back(r["event"]);
    EXPECT_EQ(appEvents, std::vector<std::string>{"Start-Level-2"});
    std::vector<std::string> publisherEvents;
    for (const auto& r : Records(world.publisher.LogFile()))
        if (r["kind"] != "sdk") publisherEvents.push_back(r["event"]);
    EXPECT_EQ(publisherEvents, std::vector<std::string>{"level_started"});
    size_t tracked = 0;
    // All three reports are sent while the attribution provider is ready, but loading and starting
    // a level aren't tracked, so one event remains.
    for (const auto& r : Records(world.attribution.LogFile())) tracked += r["event"] == "track_event" ? 1 : 0;
    EXPECT_EQ(tracked, 1u);  // level 10, sent while the attribution SDK was already up
}

TEST(AttributionTokens, TheShippedSettingsMapTheSixMilestoneLevelsToDistinctTokens) {
    Platform::AssetDatabase assets(VELMORA_ASSET_ROOT);
    const auto ids = Game::AdjustAnalyticsManager::LoadEventIds(assets);
    // Sets drop duplicates, so six tokens for six levels means that no two levels share one. Level
    // names are compared as text, where "150" sorts before "20".
    std::set<std::string> levels, tokens;
    for (const auto& [level, token] : ids) {
        levels.insert(level);
        tokens.insert(token);
    }
    EXPECT_EQ(levels, (std::set<std::string>{"10", "20", "30", "40", "50", "150"}));
    EXPECT_EQ(tokens.size(), 6u);
}

// A token must be a string of six characters without capitals: "ABC123" fails for its capitals,
// "abc12" for its length and 123456 for being a number. Level names are plain decimal text, so
// "020" fails for its leading zero and "ten" for its letters. One token for two levels is refused
// too.
TEST(AttributionTokens, MalformedSettingsAreRejectedNamingTheAssetAndTheEntry) {
    const struct {
        const char* json;
        const char* mentions;
    } cases[] = {
        {R"({})", "field 'eventIdsByLevelIndex' is missing"},
        {R"({"eventIdsByLevelIndex": ["abc123"]})", "must be an object"},
        {R"({"eventIdsByLevelIndex": {"20": "ABC123"}})", "level \"20\": the event token must be 6"},
        {R"({"eventIdsByLevelIndex": {"20": "abc12"}})", "level \"20\": the event token must be 6"},
        {R"({"eventIdsByLevelIndex": {"20": 123456}})", "level \"20\": the event token must be 6"},
        {R"({"eventIdsByLevelIndex": {"020": "abc123"}})", "level \"020\": the level name"},
        {R"({"eventIdsByLevelIndex": {"ten": "abc123"}})", "level \"ten\": the level name"},
        {R"({"eventIdsByLevelIndex": {"10": "abc123", "20": "abc123"}})", "used for another level"},
    };
    for (const auto& c : cases) {
        TempFolder root;
        std::filesystem::create_directories(root.Path() / "Settings");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the database reads it.
        std::ofstream(root.Path() / "Settings" / "Attribution.json") << c.json;
        Platform::AssetDatabase assets(root.Path());
        try {
            Game::AdjustAnalyticsManager::LoadEventIds(assets);
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("Settings/Attribution"), std::string::npos) << what;
            EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
        }
    }
}
