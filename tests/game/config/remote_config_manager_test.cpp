/*
 * Checks how the remote config manager turns a store of raw texts into typed game settings. A
 * scripted store supplies the values and logs each read, and a manager built on it keeps the
 * built-in defaults until the service-loaded signal arrives, then reads its keys. The tests follow
 * values through that load: absent ones keep the default, unreadable or unknown ones fall back to
 * it with one report line, and out-of-range ones are corrected and reported. Tests must fill the
 * store before the load, because later changes to it do not reach the loaded settings. The last
 * test runs the same path through the container and signal bus.
 */
#include "game/config/remote_config_manager.h"
#include "game/config/remote_config_manager_installer.h"
#include "game/telemetry/quillon_service_loaded_signal.h"
#include "platform/di/container.h"
#include "platform/sdk/remote_config_store.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Velmora::Game {
namespace {

// Remote values held as texts, like the publisher's store; records every read in order
// together with the fallback it was handed.
class ScriptedRemoteStore final : public Platform::IRemoteConfigStore {
public:
    // The transparent comparator lets find and count take a string_view without building a
    // std::string for the lookup.
    std::map<std::string, std::string, std::less<>> values;
    // Mutable because the getters that append to it are const overrides.
    mutable std::vector<std::pair<std::string, std::string>> reads;

    // Leaves no entry in reads, so that list holds value fetches only.
    bool HasKey(std::string_view key) const override { return values.count(key) > 0; }
    std::string GetString(std::string_view key, const std::string& d) const override {
        reads.emplace_back(key, d);
        auto it = values.find(key);
        return it == values.end() ? d : it->second;
    }
    // The stored text must be a number that fits an int, since std::stoi throws otherwise. The
    // fallback is logged whether or not it ends up being used.
    int GetInt(std::string_view key, int d) const override {
        reads.emplace_back(key, std::to_string(d));
        auto it = values.find(key);
        return it == values.end() ? d : std::stoi(it->second);
    }
    int64_t GetLong(std::string_view key, int64_t d) const override {
        reads.emplace_back(key, std::to_string(d));
        auto it = values.find(key);
        return it == values.end() ? d : std::stoll(it->second);
    }
    // std::to_string writes a float with six decimals, so a fallback of 12 is logged as
    // "12.000000"; an expected read has to be built the same way.
    float GetFloat(std::string_view key, float d) const override {
        reads.emplace_back(key, std::to_string(d));
        auto it = values.find(key);
        return it == values.end() ? d : std::stof(it->second);
    }
    // A stored text other than exactly "true" reads as false, even when the fallback is true.
    bool GetBool(std::string_view key, bool d) const override {
        reads.emplace_back(key, d ? "true" : "false");
        auto it = values.find(key);
        return it == values.end() ? d : it->second == "true";
    }
};

// Reports ready from construction, so a signal carrying it stands for a publisher service that has
// finished loading.
class ReadyService : public Core::BaseService {
public:
    ReadyService() { SetIsReady(true); }
};

class RemoteConfigTest : public ::testing::Test {
protected:
    // Each call builds a new manager and destroys the one before, so a reference from an earlier
    // call must not be used afterwards. Report lines are appended to the fixture's list, which a
    // test that loads repeatedly has to clear itself.
    RemoteConfigManager& Loaded() {
        _manager = std::make_unique<RemoteConfigManager>(store, [this](const std::string& l) { lines.push_back(l); });
        _manager->OnServiceLoaded(QuillonServiceLoadedSignal(&_service));
        return *_manager;
    }

    // The store, the lines and the service are declared before the manager, so they are destroyed
    // after it and what it refers to outlives it.
    ScriptedRemoteStore store;
    std::vector<std::string> lines;

private:
    ReadyService _service;
    std::unique_ptr<RemoteConfigManager> _manager;
};

// Takes the two interfaces separately, though the tests pass the same manager for both.
void ExpectDefaults(const IGameRemoteConfigManager& m, const IABManager& ab) {
    // Upgrade levels count from 1: level 1 costs the first entry, 250, and level 14 the last,
    // 12000. Levels past the end, such as 40, keep the last price.
    EXPECT_EQ(m.GetLuckUpgradePrice(1), 250);
    EXPECT_EQ(m.GetTokenUpgradePrice(2), 1000);
    EXPECT_EQ(m.GetLuckUpgradePrice(13), 11000);
    EXPECT_EQ(m.GetIncomeUpgradePrice(14), 12000);
    EXPECT_EQ(m.GetIncomeUpgradePrice(40), 12000);
    EXPECT_EQ(m.GetInterstitialInterval(), 30);
    EXPECT_EQ(m.GetInterstitialStartShowingFromLevel(), 2);
    EXPECT_EQ(m.PlayerSpeed(), 12.0f);
    EXPECT_EQ(m.LevelReportRewardedMultiplier(), 3);
    std::vector<int32_t> levels;
    for (int i = 1; i <= 19; ++i) levels.push_back(i);
    EXPECT_EQ(m.LevelOrderNormalLevels(), levels);
    EXPECT_EQ(m.LevelOrderRecurringLevels(), levels);
    // The two lists hold equal numbers but must be separate objects, so that one getter cannot
    // simply return the other's list.
    EXPECT_NE(&m.LevelOrderNormalLevels(), &m.LevelOrderRecurringLevels());
    EXPECT_EQ(m.LevelsPerWorld(), 4);
    EXPECT_EQ(m.RecurringWorlds(), std::vector<int32_t>{1});
    EXPECT_EQ(m.SlotMachineProbability().GetKeys(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(m.SlotMachineProbability().GetValues(), (std::vector<float>{0.55f, 0.35f, 0.1f}));
    EXPECT_EQ(m.SlotMachineMultiplier().GetValues(), (std::vector<int32_t>{2, 4, 8}));
    EXPECT_TRUE(m.UseLuckUpgradeOnSlotMachine());
    EXPECT_EQ(m.ChallengeOfferProgressionPercentage(), 1.0f);
    EXPECT_EQ(m.ChallengeOfferOrder(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(m.ChallengeOfferButtonInterval(), 2.0f);
    EXPECT_FALSE(m.ShowChallengeOffers());
    EXPECT_EQ(ab.UpgradeOption(), UpgradeOption::LevelEnd);
    EXPECT_EQ(ab.UpgradeButtonRewardedVideoOption(), UpgradeButtonRewardedVideoOption::NextRound);
}

// The texts are compared character by character because they are also what the store is handed as
// fallback. Floats keep a decimal part even when whole (1.0, 2.0), while integers have none.
TEST(RemoteModels, DefaultTextsAreCompactInTableOrder) {
    const struct {
        std::string text, expected;
    } cases[] = {
        {InterstitialJSONModel::Default().ToJson(), R"({"Interval":30,"StartShowingFromLevel":2})"},
        {SlotMachineJSONModel::Default().ToJson(),
         R"({"Probabilities":{"1":0.55,"2":0.35,"3":0.1},"Multipliers":{"1":2,"2":4,"3":8}})"},
        {WorldOrderJSONModel::Default().ToJson(), R"({"LevelsPerWorld":4,"Recurring":[1]})"},
        {ChallengeOfferPopupJSONModel::Default().ToJson(),
         R"({"ProgressionPercentage":1.0,"Order":[1,2,3,4,5],"ButtonInterval":2.0})"},
        {LevelOrderJSONModel::Default().ToJson(),
         R"({"Normal":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19],)"
         R"("Recurring":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19]})"},
        {UpgradePricesJSONModel::Default().ToJson(),
         R"({"luck":[250,1000,2500,3500,5000,7500,8000,8500,9000,9500,10000,10500,11000,12000],)"
         R"("token":[250,1000,2500,3500,5000,7500,8000,8500,9000,9500,10000,10500,11000,12000],)"
         R"("income":[250,1000,2500,3500,5000,7500,8000,8500,9000,9500,10000,10500,11000,12000]})"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

// Keys stay in the order of the text, 3, 1, 2, and are not sorted. A missing table comes out empty
// instead of taking its default, and a key that is not a number throws.
TEST(RemoteModels, SlotTablesKeepTheOrderTheyWereGiven) {
    const auto model = SlotMachineJSONModel::FromJson(R"({"Probabilities":{"3":0.2,"1":0.5,"2":0.3}})");
    EXPECT_EQ(model.Probabilities().GetKeys(), (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(model.Multipliers().Count(), 0);
    EXPECT_THROW(SlotMachineJSONModel::FromJson(R"({"Multipliers":{"two":4}})"), std::invalid_argument);
}

TEST_F(RemoteConfigTest, BeforeTheSdkIsReadyEverythingIsTheDefault) {
    // This manager never receives the signal, and it is built without a report callback, which is
    // optional.
    RemoteConfigManager manager(store);
    ExpectDefaults(manager, manager);
    EXPECT_FALSE(manager.IsServiceReady());
    EXPECT_TRUE(store.reads.empty());
}

// An absent key is the normal case and not an error, so nothing is reported.
TEST_F(RemoteConfigTest, NoRemoteValuesLeaveEveryDefault) {
    RemoteConfigManager& manager = Loaded();
    ExpectDefaults(manager, manager);
    EXPECT_TRUE(manager.IsServiceReady());
    EXPECT_TRUE(lines.empty());
}

TEST_F(RemoteConfigTest, TheTwelveKeysAreReadInOrderWithTheirDefaultsAsFallback) {
    Loaded();
    // The whole log is compared, so an extra, repeated or reordered read fails as well. Structured
    // settings use their serialised default as fallback, and the two option enums are read as
    // integers, hence "0".
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"UpgradePrices", UpgradePricesJSONModel::Default().ToJson()},
        {"Interstitial", R"({"Interval":30,"StartShowingFromLevel":2})"},
        {"LevelOrder_v1.7.0", LevelOrderJSONModel::Default().ToJson()},
        {"WorldOrder_v1.5.0", R"({"LevelsPerWorld":4,"Recurring":[1]})"},
        {"SlotMachine", R"({"Probabilities":{"1":0.55,"2":0.35,"3":0.1},"Multipliers":{"1":2,"2":4,"3":8}})"},
        {"ChallengeOfferPopup", R"({"ProgressionPercentage":1.0,"Order":[1,2,3,4,5],"ButtonInterval":2.0})"},
        {"PlayerSpeed", std::to_string(12.0f)},
        {"LevelReportRewardedMultiplier", "3"},
        {"UpgradeOption", "0"},
        {"UpgradeButtonRewardedVideoOption", "0"},
        {"UseLuckUpgradeOnSlotMachine", "true"},
        {"ShowChallengeOffers", "false"},
    };
    EXPECT_EQ(store.reads, expected);
}

// A structured value replaces its default as a whole and is not merged with it. With only "luck"
// given, the token and income lists are empty and their prices become -1.
TEST_F(RemoteConfigTest, RemoteValuesReplaceTheDefaultsOnce) {
    store.values = {{"UpgradePrices", R"({"luck":[100,200]})"},
                    {"Interstitial", R"({"Interval":60})"},
                    {"LevelOrder", R"({"Normal":[5],"Recurring":[5]})"},
                    {"WorldOrder_v1.5.0", R"({"LevelsPerWorld":2,"Recurring":[3,1]})"},
                    {"PlayerSpeed", "14.5"},
                    {"UpgradeOption", "1"},
                    {"UpgradeButtonRewardedVideoOption", "1"},
                    {"ShowChallengeOffers", "true"}};
    RemoteConfigManager& m = Loaded();
    EXPECT_EQ(m.GetLuckUpgradePrice(1), 100);
    EXPECT_EQ(m.GetLuckUpgradePrice(2), 200);
    // The remote list has two entries, so level 9 gets the last of them, 200.
    EXPECT_EQ(m.GetLuckUpgradePrice(9), 200);
    EXPECT_EQ(m.GetTokenUpgradePrice(1), -1);
    EXPECT_EQ(m.GetIncomeUpgradePrice(3), -1);
    EXPECT_EQ(m.GetInterstitialInterval(), 60);
    EXPECT_EQ(m.GetInterstitialStartShowingFromLevel(), 0);  // absent member is 0, not the default
    EXPECT_EQ(m.LevelOrderNormalLevels().size(), 19u);         // the unsuffixed key is not read
    EXPECT_EQ(m.LevelsPerWorld(), 2);
    EXPECT_EQ(m.RecurringWorlds(), (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(m.PlayerSpeed(), 14.5f);
    EXPECT_EQ(m.UpgradeOption(), UpgradeOption::Home);
    EXPECT_EQ(m.UpgradeButtonRewardedVideoOption(), UpgradeButtonRewardedVideoOption::Suddenly);
    EXPECT_TRUE(m.ShowChallengeOffers());

    // A second signal, here with a null service, must not disturb what is already loaded: the
    // interval stays 60 although the store now says 5.
    store.values["Interstitial"] = R"({"Interval":5})";
    m.OnServiceLoaded(QuillonServiceLoadedSignal(nullptr));
    EXPECT_EQ(m.GetInterstitialInterval(), 60);
}

// The rows cover text that breaks off, null, very deep nesting, the wrong type at the top, in a
// member or inside a list, and numbers too large for a double (1e400) or for an int (1e300). Each
// must leave the complete default, not a half-filled model.
TEST_F(RemoteConfigTest, AnUnreadableStructuredValueKeepsTheBuiltInDefaultAndIsReported) {
    const struct {
        const char* key;
        std::string value;
    } cases[] = {
        {"Interstitial", "{\"Interval\":"},          {"Interstitial", "null"},
        {"SlotMachine", "{\"Reels\":" + std::string(70000, '[') + std::string(70000, ']') + "}"},
        {"SlotMachine", "[0.5,0.5]"},                {"UpgradePrices", R"({"luck":"cheap"})"},
        {"LevelOrder_v1.7.0", R"({"Normal":[1,"2"]})"}, {"ChallengeOfferPopup", R"({"ButtonInterval":true})"},
        {"SlotMachine", R"({"Probabilities":{"1":1e400}})"}, {"Interstitial", R"({"Interval":1e300})"},
    };
    for (const auto& c : cases) {
        // Assigning the whole map removes the previous row's key, so the single report line can
        // only belong to this one.
        store.values = {{c.key, c.value}};
        lines.clear();
        RemoteConfigManager& m = Loaded();
        ExpectDefaults(m, m);
        // The value is cut to 40 characters in the message because the nested row is over 140,000
        // long.
        ASSERT_EQ(lines.size(), 1u) << c.key << " = " << c.value.substr(0, 40);
        EXPECT_NE(lines[0].find(std::string("'") + c.key + "'"), std::string::npos) << lines[0];
    }
}

// An upgrade option the game does not know would leave the player on the level report.
TEST_F(RemoteConfigTest, AnUnknownUpgradeOptionIsTheDefaultAndIsReportedOnce) {
    for (const char* value : {"2", "7", "-1", "2147483647"}) {
        store.values = {{"UpgradeOption", value}};
        lines.clear();
        RemoteConfigManager& m = Loaded();
        EXPECT_EQ(m.UpgradeOption(), UpgradeOption::LevelEnd) << value;
        // The second read is deliberate: asking again must give the same answer without adding
        // another report line.
        EXPECT_EQ(m.UpgradeOption(), UpgradeOption::LevelEnd) << value;
        ASSERT_EQ(lines.size(), 1u) << value;
        EXPECT_NE(lines[0].find("'UpgradeOption' is " + std::string(value)), std::string::npos) << lines[0];
    }
    // The known options map straight from their numbers, 0 to LevelEnd and 1 to Home, and produce
    // no report.
    for (const char* value : {"0", "1"}) {
        store.values = {{"UpgradeOption", value}};
        lines.clear();
        RemoteConfigManager& m = Loaded();
        EXPECT_EQ(static_cast<int>(m.UpgradeOption()), std::stoi(value));
        EXPECT_TRUE(lines.empty()) << value;
    }
}

TEST_F(RemoteConfigTest, AnUnknownRewardedVideoButtonOptionIsTheDefaultAndIsReported) {
    for (const char* value : {"2", "-5", "2147483647"}) {
        store.values = {{"UpgradeButtonRewardedVideoOption", value}};
        lines.clear();
        RemoteConfigManager& m = Loaded();
        EXPECT_EQ(m.UpgradeButtonRewardedVideoOption(), UpgradeButtonRewardedVideoOption::NextRound) << value;
        ASSERT_EQ(lines.size(), 1u) << value;
        EXPECT_NE(lines[0].find("'UpgradeButtonRewardedVideoOption' is " + std::string(value)), std::string::npos)
            << lines[0];
    }
    // Both known numbers, 0 for NextRound and 1 for Suddenly, must pass through unchanged and
    // unreported.
    for (const char* value : {"0", "1"}) {
        store.values = {{"UpgradeButtonRewardedVideoOption", value}};
        lines.clear();
        RemoteConfigManager& m = Loaded();
        EXPECT_EQ(static_cast<int>(m.UpgradeButtonRewardedVideoOption()), std::stoi(value));
        EXPECT_TRUE(lines.empty()) << value;
    }
}

// Levels below 1 are raised to the first entry, so 0 and -4 both cost 300. An empty list has no
// entry to fall back on and gives -1 instead.
TEST_F(RemoteConfigTest, PricesBelowTheFirstLevelOrFromAnEmptyListAreSound) {
    store.values = {{"UpgradePrices", R"({"luck":[],"token":[300,400]})"}};
    RemoteConfigManager& m = Loaded();
    EXPECT_EQ(m.GetLuckUpgradePrice(1), -1);
    EXPECT_EQ(m.GetTokenUpgradePrice(0), 300);
    EXPECT_EQ(m.GetTokenUpgradePrice(-4), 300);
    EXPECT_EQ(m.GetTokenUpgradePrice(2), 400);
}

// The range runs from 1 to 100 with both ends included: "1" and "100" pass without a report, while
// "0.4" is raised to 1 and "190" lowered to 100, each with one line.
TEST_F(RemoteConfigTest, ARunnerSpeedOutsideThePlayableRangeIsClampedAndReported) {
    const struct {
        const char* value;
        float speed;
        bool reported;
    } cases[] = {
        {"400", 100.0f, true}, {"190", 100.0f, true}, {"0", 1.0f, true},   {"-3", 1.0f, true},
        {"0.4", 1.0f, true},   {"1", 1.0f, false},    {"100", 100.0f, false}, {"24", 24.0f, false},
    };
    for (const auto& c : cases) {
        store.values = {{"PlayerSpeed", c.value}};
        lines.clear();
        EXPECT_EQ(Loaded().PlayerSpeed(), c.speed) << c.value;
        ASSERT_EQ(lines.size(), c.reported ? 1u : 0u) << c.value;
        if (c.reported) {
            EXPECT_NE(lines[0].find("'PlayerSpeed'"), std::string::npos) << lines[0];
        }
    }
}

// Payout multipliers have a floor of 1 but no ceiling: -5 and 0 become 1, and 2147483647 stays. A
// negative price becomes -1, the same answer an empty list gives.
TEST_F(RemoteConfigTest, PayoutsBelowOneAreRaisedToOneAndNegativePricesAreNotForSale) {
    store.values = {
        {"SlotMachine", R"({"Probabilities":{"1":1},"Multipliers":{"1":-5,"2":0,"3":2147483647}})"},
        {"LevelReportRewardedMultiplier", "-2"},
        {"UpgradePrices", R"({"luck":[-100,300],"token":[200,-1,-50],"income":[10]})"},
    };
    RemoteConfigManager& m = Loaded();
    // Correcting a value must not drop its entry or move it, so the keys are checked along with
    // the values.
    EXPECT_EQ(m.SlotMachineMultiplier().GetKeys(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(m.SlotMachineMultiplier().GetValues(), (std::vector<int32_t>{1, 1, 2147483647}));
    EXPECT_EQ(m.SlotMachineProbability().GetValues(), std::vector<float>{1.0f}) << "the weights stay as they came";
    EXPECT_EQ(m.LevelReportRewardedMultiplier(), 1);
    const struct {
        int64_t price, expected;
    } prices[] = {
        {m.GetLuckUpgradePrice(1), -1}, {m.GetLuckUpgradePrice(2), 300}, {m.GetLuckUpgradePrice(9), 300},
        {m.GetTokenUpgradePrice(1), 200}, {m.GetTokenUpgradePrice(2), -1}, {m.GetTokenUpgradePrice(3), -1},
        {m.GetTokenUpgradePrice(7), -1}, {m.GetIncomeUpgradePrice(1), 10},
    };
    for (size_t i = 0; i < std::size(prices); ++i) EXPECT_EQ(prices[i].price, prices[i].expected) << "row " << i;
    // There is one line for each setting or list that held bad values, naming all of them
    // together: -1 and -50 share the "token" line. The income list needs no correction and adds
    // none. The order of the lines is checked too, and it differs from the order in which the keys
    // are read.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("'LevelReportRewardedMultiplier' -2"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("1: -5, 2: 0"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("\"luck\" (-100)"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("\"token\" (-1, -50)"), std::string::npos) << lines[3];
}

// The raw getters work without the service signal. The long fallback is larger than 32 bits can
// hold, so a detour through int would show.
TEST_F(RemoteConfigTest, RawGettersPassStraightThroughToTheStore) {
    store.values = {{"Custom", "42"}};
    RemoteConfigManager m(store);
    EXPECT_EQ(m.GetInt("Custom", 1), 42);
    EXPECT_EQ(m.GetLong("Absent", 1234567890123), 1234567890123);
    EXPECT_TRUE(m.GetBool("Absent", true));
    EXPECT_EQ(m.GetFloat("Custom", 0.5f), 42.0f);
}

TEST_F(RemoteConfigTest, TheInstallerReadsTheValuesWhenThePublisherServiceIsLoaded) {
    store.values = {{"Interstitial", R"({"Interval":45,"StartShowingFromLevel":3})"}};
    Platform::Container c;
    c.InstallSignalBus();
    // The container is given a pointer to the fixture's store, so the test reads its values
    // through the same object it filled.
    c.Bind<Platform::IRemoteConfigStore>().FromInstance(&store);
    RemoteConfigManagerInstaller::InstallBindings(c);
    // Declared after the route, as the publisher service's installer may run later.
    c.Resolve<Platform::SignalBus>().DeclareSignal<QuillonServiceLoadedSignal>().OptionalSubscriber();
    c.Start();
    auto& game = c.Resolve<IGameRemoteConfigManager>();
    // Starting the container alone reads nothing into the settings: the default of 30 holds until
    // the signal is fired.
    EXPECT_EQ(game.GetInterstitialInterval(), 30);
    ReadyService service;
    // The new interval is expected as soon as Fire returns, so the signal has to be handled during
    // the call.
    c.Resolve<Platform::SignalBus>().Fire(QuillonServiceLoadedSignal(&service));
    EXPECT_EQ(game.GetInterstitialInterval(), 45);
    auto* manager = &c.Resolve<RemoteConfigManager>();
    // The interfaces must lead to one shared manager, or a load seen through one would be missing
    // from another. The casts go back to the full type because pointers to different bases of one
    // object can hold different addresses.
    EXPECT_EQ(static_cast<RemoteConfigManager*>(&game), manager);
    EXPECT_EQ(static_cast<RemoteConfigManager*>(&c.Resolve<IABManager>()), manager);
    EXPECT_EQ(static_cast<RemoteConfigManager*>(&c.Resolve<IRemoteConfigManager>()), manager);
    EXPECT_TRUE(c.Resolve<Core::IServiceableManager>().IsServiceReady());
}

}  // namespace
}  // namespace Velmora::Game
