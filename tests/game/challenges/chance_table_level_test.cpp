// The casino-table test level played end to end by the built velmora-sim with the greedy
// bot: the report lists the four challenges with their bets, winner, prize and mood, pays
// what the bets say, and repeats exactly for the same seed.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path RemoteValues = fs::path(VELMORA_ASSET_ROOT) / "../tools/remote/chance_table_test_level.json";

json PlayTestLevel(const std::string& name, int seed) {
    const fs::path root = fs::temp_directory_path() / ("velmora-chance-level-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(root);
    const fs::path report = root.string() + "-report.json";
    const std::string command = "'" + std::string(VELMORA_SIM_PATH) + "' --levels 1 --bot greedy --seed " +
                                std::to_string(seed) + " --data-dir '" + root.string() + "' --remote-config '" +
                                RemoteValues.string() + "' --report '" + report.string() + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove_all(root);
    fs::remove(report);
    json parsed = json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.contains("levels") || parsed["levels"].empty()) return json::array();
    return parsed["levels"][0]["challenges"];
}

}  // namespace

TEST(ChanceTableLevel, TheSimPlaysTheFourTablesAndReportsBetsWinnerPrizeAndMood) {
    const json challenges = PlayTestLevel("a", 5);
    ASSERT_EQ(challenges.size(), 4u) << challenges.dump(1);
    const struct {
        const char* type;
        int paysTimes;
    } expected[] = {{"DiceChallengeEntity", 2}, {"CoinFlipChallengeEntity", 2}, {"RouletteChallengeEntity", 2},
                    {"RouletteMarketingChallengeEntity", 8}};
    int betTokens = 0;
    for (size_t i = 0; i < 4; ++i) {
        const json& c = challenges[i];
        SCOPED_TRACE(c.dump());
        EXPECT_EQ(c["type"], expected[i].type);
        EXPECT_TRUE(c["finished"].get<bool>());
        ASSERT_EQ(c["bets"].size(), 2u);
        const int winner = c["winner"].get<int>();
        ASSERT_TRUE(winner == 0 || winner == 1);
        EXPECT_EQ(c["prizeTokens"].get<int>(), c["bets"][winner]["tokens"].get<int>() * expected[i].paysTimes);
        EXPECT_TRUE(c["mood"].is_string());
        for (const json& bet : c["bets"]) betTokens += bet["tokens"].get<int>();
    }
    EXPECT_GT(betTokens, 0) << "the greedy bot bets";
    // Each table got a bet: the level leaves room to collect tokens before every one.
    for (const json& c : challenges)
        EXPECT_GT(c["bets"][0]["tokens"].get<int>() + c["bets"][1]["tokens"].get<int>(), 0) << c.dump();
}

TEST(ChanceTableLevel, TheSameSeedGivesTheSameReport) {
    const json a = PlayTestLevel("b", 9), b = PlayTestLevel("c", 9);
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a, b);
}
