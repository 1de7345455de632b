// The headless runner end to end: the built velmora-sim plays whole levels from a fresh
// data folder, and its report and the profile it leaves behind must agree with each
// other and repeat exactly for the same seed.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int64_t FreshCoins = 250;

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SimReport : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("velmora-sim-report-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        remoteHome = root / "remote-home.json";
        std::ofstream(remoteHome) << R"({"UpgradeOption": 1})";
    }
    void TearDown() override { fs::remove_all(root); }

    // Plays 3 levels with seed 7 into the new data folder `name`, with any further
    // arguments; returns the report. `storeText`, when given, is the profile store the
    // game finds there at start.
    json Play(const std::string& name, const fs::path* remoteValues, const std::string& extraArguments = "",
              const char* storeText = nullptr) {
        const fs::path dataDir = root / name;
        const fs::path report = root / (name + "-report.json");
        const fs::path errors = root / (name + "-stderr.txt");
        EXPECT_FALSE(fs::exists(dataDir));
        if (storeText) {
            fs::create_directories(dataDir);
            std::ofstream(dataDir / "prefs.json") << storeText;
        }
        std::string command = Quote(VELMORA_SIM_PATH) + " --levels 3 --seed 7 --report " + Quote(report) +
                              " --data-dir " + Quote(dataDir);
        if (remoteValues) command += " --remote-config " + Quote(*remoteValues);
        command += extraArguments;
        command += " >/dev/null 2>" + Quote(errors);
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << "\n" << ReadText(errors);
        try {
            return json::parse(ReadText(report));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the report " << report << " is not JSON: " << e.what();
            return json::object();
        }
    }
    // The profile the run saved: prefs.json keeps it as JSON text under "PreferencesData".
    json SavedProfile(const std::string& name) {
        const json store = json::parse(ReadText(root / name / "prefs.json"));
        return json::parse(store.at("PreferencesData").get<std::string>());
    }

    fs::path root;
    fs::path remoteHome;
};

int64_t ClaimedTotal(const json& report) {
    int64_t total = 0;
    for (const auto& level : report.at("levels")) total += level.at("claimedCoins").get<int64_t>();
    return total;
}

}  // namespace

TEST_F(SimReport, ThreeLevelsReportEveryFieldAndAgreeWithTheSavedProfile) {
    const json report = Play("home", &remoteHome);
    EXPECT_EQ(report.value("seed", -1), 7);
    EXPECT_EQ(report.value("bot", ""), "greedy");
    EXPECT_EQ(report.value("claim", ""), "plain");
    ASSERT_TRUE(report.contains("levels") && report["levels"].is_array());
    ASSERT_EQ(report["levels"].size(), 3u);

    const std::vector<std::string> wholeFields = {"levelNumber", "levelId",      "worldIndex", "tokensCollected",
                                                  "tokensAtFinish", "slotMultiplier", "runCoins",  "claimedCoins",
                                                  "profileCoins",   "luck",           "token",     "income"};
    int64_t coins = FreshCoins;
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("level record " + std::to_string(i));
        const json& level = report["levels"][i];
        for (const auto& field : wholeFields)
            ASSERT_TRUE(level.contains(field) && level[field].is_number_integer()) << field;
        for (const char* field : {"playSeconds", "simulatedSeconds", "wallMilliseconds"})
            ASSERT_TRUE(level.contains(field) && level[field].is_number()) << field;
        ASSERT_TRUE(level.contains("challenges") && level["challenges"].is_array());

        EXPECT_EQ(level["levelNumber"], i + 1);
        const int multiplier = level["slotMultiplier"];
        EXPECT_TRUE(multiplier == 2 || multiplier == 4 || multiplier == 8) << multiplier;
        // No upgrade popup, no purchase: income stays at the fresh profile's level 1.
        EXPECT_EQ(level["income"], 1);
        EXPECT_EQ(level["runCoins"], multiplier * level["tokensAtFinish"].get<int64_t>() * level["income"].get<int64_t>());
        EXPECT_EQ(level["claimedCoins"], level["runCoins"]) << "a plain claim pays the run's coins";
        coins += level["claimedCoins"].get<int64_t>();
        EXPECT_EQ(level["profileCoins"], coins);
        EXPECT_GT(level["playSeconds"].get<double>(), 5.0);
        // The level's screens come before the first touch and after the finish.
        EXPECT_LT(level["playSeconds"].get<double>(), level["simulatedSeconds"].get<double>());
        EXPECT_GT(level["simulatedSeconds"].get<double>(), 5.0);
        EXPECT_LT(level["simulatedSeconds"].get<double>(), 60.0);
    }

    const json profile = SavedProfile("home");
    EXPECT_EQ(profile.at("LevelIndex"), 4);
    EXPECT_EQ(profile.at("Coins").get<int64_t>(), FreshCoins + ClaimedTotal(report));
}

TEST_F(SimReport, TheSameSeedInAFreshFolderGivesTheSameReportButForWallTime) {
    json first = Play("first", &remoteHome);
    json second = Play("second", &remoteHome);
    ASSERT_EQ(first.value("levels", json::array()).size(), 3u);
    ASSERT_EQ(second.value("levels", json::array()).size(), 3u);
    for (json* report : {&first, &second})
        for (auto& level : (*report)["levels"]) {
            EXPECT_TRUE(level.contains("wallMilliseconds"));
            level.erase("wallMilliseconds");
        }
    EXPECT_EQ(first, second) << first.dump(1) << "\n---\n" << second.dump(1);
    EXPECT_EQ(SavedProfile("first").at("Coins"), SavedProfile("second").at("Coins"));
}

// Without remote values the upgrade popup follows every report; a level only ends once
// its continue button has been pressed, so three finished levels went through it.
TEST_F(SimReport, TheDefaultRemoteValuesPlayThreeLevelsThroughTheUpgradePopup) {
    const json report = Play("defaults", nullptr);
    ASSERT_EQ(report.value("levels", json::array()).size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(report["levels"][i]["levelNumber"], i + 1);
    const json profile = SavedProfile("defaults");
    EXPECT_EQ(profile.at("LevelIndex"), 4);
    EXPECT_EQ(profile.at("Coins").get<int64_t>(), FreshCoins + ClaimedTotal(report));
}

// The rewarded claim pays the rewarded multiple (3 by default) of the run's coins: the
// runner waits for the video instead of pressing the plain claim while it plays.
TEST_F(SimReport, TheRewardedClaimPaysTheRewardedMultipleOfEveryLevelsCoins) {
    const json report = Play("rewarded", nullptr, " --claim rewarded");
    EXPECT_EQ(report.value("claim", ""), "rewarded");
    ASSERT_EQ(report.value("levels", json::array()).size(), 3u);
    for (const auto& level : report["levels"]) {
        SCOPED_TRACE("level " + level.value("levelNumber", json()).dump());
        EXPECT_GT(level.at("runCoins").get<int64_t>(), 0);
        EXPECT_EQ(level.at("claimedCoins").get<int64_t>(), 3 * level.at("runCoins").get<int64_t>());
    }
    EXPECT_EQ(SavedProfile("rewarded").at("Coins").get<int64_t>(), FreshCoins + ClaimedTotal(report));
}

// A time bound that is not a positive, finite number of seconds would let a run go on
// forever or end at once: the runner refuses it before playing, naming the option.
TEST_F(SimReport, ATimeBoundThatIsNoPositiveFiniteNumberIsRefused) {
    for (const char* bound : {"nan", "-nan", "inf", "0", "-5", "ten"}) {
        SCOPED_TRACE(bound);
        const fs::path errors = root / "stderr.txt";
        const fs::path dataDir = root / "unused";
        const std::string command = Quote(VELMORA_SIM_PATH) + " --levels 1 --data-dir " + Quote(dataDir) +
                                    " --max-seconds " + bound + " >/dev/null 2>" + Quote(errors);
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << command;
        EXPECT_NE(ReadText(errors).find("--max-seconds"), std::string::npos) << ReadText(errors);
        EXPECT_NE(ReadText(errors).find(std::string("'") + bound + "'"), std::string::npos) << ReadText(errors);
        EXPECT_FALSE(fs::exists(dataDir));
    }
}

// Remote values a designer can get wrong must not keep a level from ending: a runner
// speed of 0 or one fast enough to pass the finish between two physics steps, and a slot
// table that gives only three of a kind a weight (paid on every level, luck or not).
TEST_F(SimReport, RemoteValuesOutOfTheUsualRangeStillPlayEveryLevel) {
    const struct {
        const char* name;
        const char* remote;
        int multiplier;  // on every level; 0: any
    } cases[] = {
        {"speed400", R"({"PlayerSpeed": 400})", 0},
        {"speed0", R"({"PlayerSpeed": 0})", 0},
        {"tripleOnlyLuckOff", R"({"SlotMachine": {"Probabilities": {"3": 1}, "Multipliers": {"1": 2, "2": 4, "3": 8}},
                                  "UseLuckUpgradeOnSlotMachine": false})", 8},
        {"tripleOnlyLuckOn", R"({"SlotMachine": {"Probabilities": {"3": 1}, "Multipliers": {"1": 2, "2": 4, "3": 8}},
                                 "UseLuckUpgradeOnSlotMachine": true})", 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path remote = root / (std::string(c.name) + "-remote.json");
        std::ofstream(remote) << c.remote;
        const json report = Play(c.name, &remote);
        ASSERT_EQ(report.value("levels", json::array()).size(), 3u);
        for (const auto& level : report["levels"]) {
            EXPECT_GT(level.at("tokensAtFinish").get<int>(), 0);
            if (c.multiplier) {
                EXPECT_EQ(level.at("slotMultiplier"), c.multiplier);
            }
        }
        EXPECT_EQ(SavedProfile(c.name).at("LevelIndex"), 4);
    }
}

// A stored profile with a number no reader can hold is set aside and the game starts on
// a fresh profile, as for any unreadable store.
TEST_F(SimReport, AStoreWithANumberPastAnyRangeStartsAFreshProfileAndKeepsTheFileAside) {
    const char* stored = R"({"PreferencesData": 1e400})";
    const json report = Play("huge", nullptr, "", stored);
    ASSERT_EQ(report.value("levels", json::array()).size(), 3u);
    EXPECT_EQ(report["levels"][0].at("levelNumber"), 1);
    EXPECT_EQ(SavedProfile("huge").at("Coins").get<int64_t>(), FreshCoins + ClaimedTotal(report));
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(root / "huge"))
        if (entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadText(aside[0]), stored);
}
