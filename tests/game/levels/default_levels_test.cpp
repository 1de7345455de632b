// The nineteen default levels played end to end by the built velmora-sim: a bot that bets
// greedily and one that never steers both reach the end of every level (no placement traps
// a runner) after 30 to 60 s of play, the challenges placed on levels 2 to 19 cover every
// challenge type, and steering pays: the careful bot picks up more chips than the careless
// one on every level and reaches the slot machines with far more of them.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int DefaultLevelCount = 19;
constexpr double ShortestPlaySeconds = 30;
constexpr double LongestPlaySeconds = 60;

json PlayDefaultLevels(const std::string& name, const std::string& arguments, int levelCount = DefaultLevelCount) {
    const fs::path root = fs::temp_directory_path() / ("velmora-default-levels-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(root);
    const fs::path report = root.string() + "-report.json";
    const fs::path errors = root.string() + "-stderr.txt";
    const std::string command = "'" + std::string(VELMORA_SIM_PATH) + "' --levels " + std::to_string(levelCount) +
                                " " + arguments + " --data-dir '" + root.string() + "' --report '" + report.string() +
                                "' >/dev/null 2>'" + errors.string() + "'";
    const int status = std::system(command.c_str());
    std::stringstream text, errorText;
    text << std::ifstream(report).rdbuf();
    errorText << std::ifstream(errors).rdbuf();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << "\n" << errorText.str();
    fs::remove_all(root);
    fs::remove(report);
    fs::remove(errors);
    json parsed = json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.contains("levels")) return json::array();
    return parsed["levels"];
}

struct Bot {
    const char* name;
    const char* arguments;
};

class DefaultLevels : public ::testing::TestWithParam<Bot> {};

TEST_P(DefaultLevels, EveryLevelFromOneToNineteenIsPlayedToItsSlotMachine) {
    const json levels = PlayDefaultLevels(GetParam().name, GetParam().arguments);
    ASSERT_EQ(levels.size(), static_cast<size_t>(DefaultLevelCount));
    for (int i = 0; i < DefaultLevelCount; ++i) {
        const json& level = levels[i];
        SCOPED_TRACE(level.dump());
        EXPECT_EQ(level["levelId"].get<int>(), i + 1);
        // The report popup came up: the runner crossed the finish and the slot machine stopped.
        EXPECT_GT(level["slotMultiplier"].get<int>(), 0);
        EXPECT_GT(level["tokensAtFinish"].get<int>(), 0);
        for (const json& challenge : level["challenges"]) EXPECT_TRUE(challenge["finished"].get<bool>());
        // From the first touch to the finish, whether the bot bets or passes the lenses by.
        EXPECT_GE(level["playSeconds"].get<double>(), ShortestPlaySeconds);
        EXPECT_LE(level["playSeconds"].get<double>(), LongestPlaySeconds);
    }
}

INSTANTIATE_TEST_SUITE_P(Bots, DefaultLevels,
                         ::testing::Values(Bot{"greedy", "--seed 1 --bot greedy --upgrade cheapest"},
                                           Bot{"idle", "--seed 1 --bot idle"}),
                         [](const ::testing::TestParamInfo<Bot>& info) { return std::string(info.param.name); });

TEST(DefaultLevelContent, LevelOneTeachesSteeringAndEveryChallengeTypeIsMetOnLevelsTwoToNineteen) {
    const json levels = PlayDefaultLevels("content", "--seed 1 --bot greedy");
    ASSERT_EQ(levels.size(), static_cast<size_t>(DefaultLevelCount));
    EXPECT_TRUE(levels[0]["challenges"].empty()) << levels[0].dump();
    std::set<std::string> met;
    for (int i = 1; i < DefaultLevelCount; ++i) {
        const json& challenges = levels[i]["challenges"];
        EXPECT_GE(challenges.size(), 1u) << "level " << i + 1;
        EXPECT_LE(challenges.size(), 3u) << "level " << i + 1;
        for (const json& challenge : challenges) met.insert(challenge["type"].get<std::string>());
    }
    const std::set<std::string> everyType = {
        "CarRaceChallengeEntity",        "DogRaceChallengeEntity",           "HorseRaceChallengeEntity",
        "HumanRaceChallengeEntity",      "HorseRaceMarketingChallengeEntity", "DiceChallengeEntity",
        "CoinFlipChallengeEntity",       "RouletteChallengeEntity",          "RouletteMarketingChallengeEntity",
        "WomanFightChallengeEntity",     "BeverageChallenge",          "SausageChallenge",
        "ChessChallengeEntity",          "StrongManChallengeEntity",         "BasketballChallengeEntity",
        "BowlingChallengeEntity"};
    EXPECT_EQ(met, everyType);
}

// The sample remote configuration of the three worlds: each world holds four levels, then
// the next one takes over, and the first comes back after the third.
TEST(DefaultLevelContent, TheThreeWorldsSampleConfigurationShowsEachWorldForFourLevelsInTurn) {
    const int levelCount = 13;
    const json levels = PlayDefaultLevels(
        "worlds", "--seed 1 --bot idle --remote-config '" VELMORA_ASSET_ROOT "/Settings/RemoteConfig_ThreeWorlds.json'",
        levelCount);
    ASSERT_EQ(levels.size(), static_cast<size_t>(levelCount));
    for (int i = 0; i < levelCount; ++i) {
        EXPECT_EQ(levels[i]["levelId"].get<int>(), i + 1) << "the level order stays the built-in one";
        EXPECT_EQ(levels[i]["worldIndex"].get<int>(), i / 4 % 3 + 1) << "level " << i + 1;
    }
}

TEST(DefaultLevelContent, SteeringForChipsAndRoundHazardsKeepsAFarLongerChainThanNeverSteering) {
    const json careful = PlayDefaultLevels("careful", "--seed 1 --bot greedy --upgrade cheapest");
    const json careless = PlayDefaultLevels("careless", "--seed 1 --bot idle");
    ASSERT_EQ(careful.size(), static_cast<size_t>(DefaultLevelCount));
    ASSERT_EQ(careless.size(), static_cast<size_t>(DefaultLevelCount));
    int carefulAtFinish = 0, carelessAtFinish = 0;
    for (int i = 0; i < DefaultLevelCount; ++i) {
        // Chips and groups lie off the middle of the road: only a runner that steers takes them.
        EXPECT_GT(careful[i]["tokensCollected"].get<int>(), careless[i]["tokensCollected"].get<int>()) << "level " << i + 1;
        carefulAtFinish += careful[i]["tokensAtFinish"].get<int>();
        carelessAtFinish += careless[i]["tokensAtFinish"].get<int>();
    }
    // Per level a lost bet can empty the careful chain; over the nineteen it ends far ahead.
    EXPECT_GT(carefulAtFinish, 2 * carelessAtFinish) << carefulAtFinish << " against " << carelessAtFinish;
}

}  // namespace
