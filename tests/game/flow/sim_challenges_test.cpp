// The headless runner on the races' test level: the greedy bot backs an outcome of every
// race and the report lists each with its bets, winner, prize and mood, the same for the
// same seed; the idle bot never steers into a lens, so it plays no challenge at all.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/temp_folder.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The level lies outside the asset root, in a folder beside it, and reaches the runner as a remote
// configuration file.
const fs::path RaceLevel = fs::path(VELMORA_ASSET_ROOT).parent_path() / "tools/remote/race_test_level.json";

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// `velmora-sim --levels 1 --seed 5 --bot <bot> --report -` on the race level; the report.
json Play(const Velmora::Testing::TempFolder& folder, const std::string& name, const std::string& bot) {
    const fs::path out = folder.Path() / (name + ".json");
    const fs::path errors = folder.Path() / (name + ".err");
    // The report goes to standard output and messages to a file of their own, so that they cannot
    // mix with the JSON. The data folder is named after the run, which keeps a second run from
    // starting on the first one's profile.
    const std::string command = "'" + std::string(VELMORA_SIM_PATH) + "' --levels 1 --seed 5 --bot " + bot +
                                " --report - --remote-config '" + RaceLevel.string() + "' --data-dir '" +
                                (folder.Path() / name).string() + "' >'" + out.string() + "' 2>'" + errors.string() + "'";
    const int status = std::system(command.c_str());
    // The value from system is a wait status, so a normal exit must be confirmed before the exit
    // code is read.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << "\n" << ReadText(errors);
    try {
        return json::parse(ReadText(out));
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the report is not JSON: " << e.what();
        // An empty object has no levels, so the caller's size check stops the test there.
        return json::object();
    }
}

TEST(SimChallenges, TheGreedyBotPlaysTheFiveRacesAndTheReportListsEachTheSameEveryTime) {
    const Velmora::Testing::TempFolder folder;
    json first = Play(folder, "first", "greedy");
    json second = Play(folder, "second", "greedy");
    ASSERT_EQ(first.value("levels", json::array()).size(), 1u);
    const json& level = first["levels"][0];
    EXPECT_EQ(level.value("levelId", 0), 90);
    const json& challenges = level.at("challenges");
    const char* order[] = {"CarRaceChallengeEntity", "DogRaceChallengeEntity", "HorseRaceChallengeEntity",
                           "HumanRaceChallengeEntity", "HorseRaceMarketingChallengeEntity"};
    // Races not listed here pay 3 times the winning bet.
    const std::map<std::string, int> multiplier = {{"CarRaceChallengeEntity", 2}};
    ASSERT_EQ(challenges.size(), 5u) << challenges.dump(1);
    for (size_t i = 0; i < 5; ++i) {
        const json& c = challenges[i];
        SCOPED_TRACE(c.dump());
        EXPECT_EQ(c.at("type"), order[i]) << "in track order";
        EXPECT_TRUE(c.at("finished").get<bool>());
        // Starting at -1 tells a winner that is missing from the bets from one listed with 0
        // tokens.
        int total = 0, onWinner = -1;
        for (const json& bet : c.at("bets")) {
            total += bet.at("tokens").get<int>();
            if (bet.at("lens") == c.at("winner")) onWinner = bet.at("tokens").get<int>();
        }
        EXPECT_GT(total, 0) << "the bot backed an outcome";
        ASSERT_GE(onWinner, 0) << "the winner is one of the outcomes";
        const auto m = multiplier.find(order[i]);
        // Only tokens on the winner pay: 20 on it give 40 in the car race and 60 in the others,
        // and 0 on it gives no prize, whatever the other bets were.
        EXPECT_EQ(c.at("prizeTokens").get<int>(), onWinner * (m == multiplier.end() ? 3 : m->second));
        const std::string mood = c.at("mood");
        EXPECT_TRUE(mood == "Happy" || mood == "Normal" || mood == "Sad" || mood == "Lucky") << mood;
    }
    // Wall time depends on the machine's speed, so it is removed before the two reports are
    // compared as a whole.
    for (json* report : {&first, &second})
        for (auto& l : (*report)["levels"]) l.erase("wallMilliseconds");
    EXPECT_EQ(first, second);
}

TEST(SimChallenges, TheIdleBotRunsDownTheMiddleAndBetsOnNothing) {
    const Velmora::Testing::TempFolder folder;
    const json report = Play(folder, "idle", "idle");
    ASSERT_EQ(report.value("levels", json::array()).size(), 1u);
    // The list must be present and empty; a missing key would throw here instead of passing as no
    // challenges.
    EXPECT_EQ(report["levels"][0].at("challenges"), json::array());
    EXPECT_GT(report["levels"][0].at("tokensAtFinish").get<int>(), 0) << "it still reaches the slot machine";
}

}  // namespace
