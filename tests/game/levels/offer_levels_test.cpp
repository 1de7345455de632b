// The five challenge offers' own levels, played end to end by the built velmora-sim:
// every one (ids 101 to 110) reaches its slot machine with a bot that bets greedily and
// with one that never steers, after 30 to 60 s of play, and meets the challenge its offer
// previews; and unlocking offers through their popup (--offers accept) sends the player
// to those levels next, in the offers' order.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr double ShortestPlaySeconds = 30;
constexpr double LongestPlaySeconds = 60;

// Each offer's levels and the challenge its preview shows (Offers/Records/Offer_<id>).
const std::map<int, const char*> OfferedChallengeByLevel = {
    {101, "HorseRaceMarketingChallengeEntity"}, {102, "HorseRaceMarketingChallengeEntity"},
    {103, "RouletteMarketingChallengeEntity"},  {104, "RouletteMarketingChallengeEntity"},
    {105, "DiceChallengeEntity"},               {106, "DiceChallengeEntity"},
    {107, "CoinFlipChallengeEntity"},           {108, "CoinFlipChallengeEntity"},
    {109, "DogRaceChallengeEntity"},            {110, "DogRaceChallengeEntity"},
};

// velmora-sim with these arguments and remote values; the report's levels.
json Play(const std::string& name, int levels, const std::string& arguments, const json& remote) {
    const fs::path root = fs::temp_directory_path() / ("velmora-offer-levels-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(root);
    const fs::path remoteFile = root.string() + "-remote.json", report = root.string() + "-report.json",
                   errors = root.string() + "-stderr.txt";
    std::ofstream(remoteFile) << remote.dump();
    const std::string command = "'" + std::string(VELMORA_SIM_PATH) + "' --levels " + std::to_string(levels) + " " +
                                arguments + " --remote-config '" + remoteFile.string() + "' --data-dir '" +
                                root.string() + "' --report '" + report.string() + "' >/dev/null 2>'" +
                                errors.string() + "'";
    const int status = std::system(command.c_str());
    std::stringstream text, errorText;
    text << std::ifstream(report).rdbuf();
    errorText << std::ifstream(errors).rdbuf();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << "\n" << errorText.str();
    for (const fs::path& p : {root, remoteFile, report, errors}) fs::remove_all(p);
    json parsed = json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.contains("levels")) return json::array();
    return parsed["levels"];
}

class OfferLevels : public ::testing::TestWithParam<const char*> {};

TEST_P(OfferLevels, EveryOfferLevelIsPlayedToItsSlotMachine) {
    json order = json::array();
    for (const auto& [id, type] : OfferedChallengeByLevel) order.push_back(id);
    const json remote = {{"LevelOrder_v1.7.0", {{"Normal", order}, {"Recurring", order}}}};
    const json levels = Play(GetParam(), static_cast<int>(order.size()), std::string("--seed 1 --bot ") + GetParam(), remote);
    ASSERT_EQ(levels.size(), order.size());
    for (size_t i = 0; i < levels.size(); ++i) {
        const json& level = levels[i];
        SCOPED_TRACE(level.dump());
        EXPECT_EQ(level["levelId"], order[i]);
        EXPECT_GT(level["slotMultiplier"].get<int>(), 0) << "the runner never reached the slot machine";
        EXPECT_GT(level["tokensAtFinish"].get<int>(), 0);
        for (const json& challenge : level["challenges"]) EXPECT_TRUE(challenge["finished"].get<bool>());
        EXPECT_GE(level["playSeconds"].get<double>(), ShortestPlaySeconds);
        EXPECT_LE(level["playSeconds"].get<double>(), LongestPlaySeconds);
    }
}

INSTANTIATE_TEST_SUITE_P(Bots, OfferLevels, ::testing::Values("greedy", "idle"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(OfferLevelContent, EachOfferLevelHoldsTheChallengeItsOfferShows) {
    json order = json::array();
    for (const auto& [id, type] : OfferedChallengeByLevel) order.push_back(id);
    const json remote = {{"LevelOrder_v1.7.0", {{"Normal", order}, {"Recurring", order}}}};
    // The greedy bot backs every challenge it meets, so the report lists them all.
    const json levels = Play("content", static_cast<int>(order.size()), "--seed 1 --bot greedy", remote);
    ASSERT_EQ(levels.size(), order.size());
    for (const json& level : levels) {
        const int id = level["levelId"].get<int>();
        const std::string wanted = OfferedChallengeByLevel.at(id);
        bool met = false;
        for (const json& challenge : level["challenges"]) met = met || challenge["type"] == wanted;
        EXPECT_TRUE(met) << "level " << id << " has no " << wanted << ": " << level["challenges"].dump();
        EXPECT_GE(level["challenges"].size(), 2u) << "level " << id;
    }
}

TEST(OfferLevelContent, UnlockingOffersPlaysTheirLevelsNext) {
    // An offer after every level; the sim takes each by its rewarded video.
    const json remote = {
        {"ChallengeOfferPopup", json({{"ProgressionPercentage", 1.0}, {"Order", {1, 2, 3, 4, 5}}, {"ButtonInterval", 3}}).dump()},
        {"ShowChallengeOffers", true}};
    const json levels = Play("accept", 4, "--seed 1 --bot greedy --offers accept", remote);
    ASSERT_EQ(levels.size(), 4u);
    const int expectedIds[] = {1, 101, 102, 103};  // then offer 2's first level
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(levels[i].dump());
        EXPECT_EQ(levels[i]["levelId"].get<int>(), expectedIds[i]);
        ASSERT_EQ(levels[i]["offers"].size(), 1u);
        EXPECT_EQ(levels[i]["offers"][0]["id"].get<int>(), static_cast<int>(i) + 1);
        EXPECT_EQ(levels[i]["offers"][0]["choice"], "unlocked");
    }
}

}  // namespace
