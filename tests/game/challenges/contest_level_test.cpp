// The contest test level played end to end by the built velmora-sim with the greedy bot:
// the report lists the seven contests in track order with their bets, winner, prize and
// mood, pays what each contest's rule says, and repeats exactly for the same seed.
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

const fs::path RemoteValues = fs::path(VELMORA_ASSET_ROOT) / "../tools/remote/contest_test_level.json";

json PlayContestLevel(const std::string& name, int seed) {
    const fs::path root = fs::temp_directory_path() / ("velmora-contest-level-" + std::to_string(::getpid()) + "-" + name);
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

TEST(ContestLevel, TheSimPlaysTheSevenContestsAndReportsBetsWinnerPrizeAndMood) {
    const json challenges = PlayContestLevel("a", 5);
    ASSERT_EQ(challenges.size(), 7u) << challenges.dump(1);
    // Track order; prize per token on the winner (the drinking and eating contests pay the bare bet).
    const struct {
        const char* type;
        int paysTimes;
    } expected[] = {{"WomanFightChallengeEntity", 2}, {"BeverageChallenge", 1}, {"SausageChallenge", 1},
                    {"ChessChallengeEntity", 3},      {"StrongManChallengeEntity", 3}, {"BasketballChallengeEntity", 2},
                    {"BowlingChallengeEntity", 2}};
    for (size_t i = 0; i < 7; ++i) {
        const json& c = challenges[i];
        SCOPED_TRACE(c.dump());
        EXPECT_EQ(c["type"], expected[i].type);
        EXPECT_TRUE(c["finished"].get<bool>());
        ASSERT_EQ(c["bets"].size(), 2u);
        const int winner = c["winner"].get<int>();
        ASSERT_TRUE(winner == 0 || winner == 1);
        EXPECT_EQ(c["prizeTokens"].get<int>(), c["bets"][winner]["tokens"].get<int>() * expected[i].paysTimes);
        EXPECT_TRUE(c["mood"].is_string());
        // The level leaves room to collect tokens before every contest, and the bot bets them.
        EXPECT_GT(c["bets"][0]["tokens"].get<int>() + c["bets"][1]["tokens"].get<int>(), 0);
        if (std::string(expected[i].type) == "BeverageChallenge") {
            EXPECT_EQ(winner, 0) << "drinker 0 always wins";
        }
    }
}

TEST(ContestLevel, TheSameSeedGivesTheSameReport) {
    const json a = PlayContestLevel("b", 9), b = PlayContestLevel("c", 9);
    ASSERT_EQ(a.size(), 7u);
    EXPECT_EQ(a, b);
}
