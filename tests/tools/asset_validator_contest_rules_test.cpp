// The asset validator on the contests' designer data: a sound set of contests gives no
// finding, and each broken rule gives one finding that names the asset and the field.
#include "asset_validator/asset_validator.h"
#include "asset_validator/game_rules.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/component_registry.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Velmora {
namespace {

const std::filesystem::path Fixtures = std::filesystem::path(VELMORA_TEST_FIXTURES) / "assets/Validator";

// The sound root, the sound contests, then the case's broken files over them.
std::vector<std::string> Findings(const std::string& caseName) {
    // Declared first so that it is removed last: the database is built on this folder, and the
    // findings leave as plain strings that need none of it.
    Testing::TempFolder root;
    const auto options = std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing;
    // The order is the point: a later layer overwrites files of an earlier one, and copy would
    // throw on an existing file without overwrite_existing. With an empty case name only the first
    // two layers are laid down.
    for (const std::string& layer : {std::string("Sound"), std::string("Contests"), caseName})
        if (!layer.empty()) std::filesystem::copy(Fixtures / layer, root.Path(), options);
    Platform::AssetDatabase assets(root.Path());
    Platform::ComponentRegistry registry;
    Tools::AssetValidator validator(assets, registry);
    // The rules have to be in place before Run, as it is their findings that are collected.
    Tools::AddGameRules(validator, registry);
    std::vector<std::string> lines;
    for (const auto& f : validator.Run()) lines.push_back(f.ToString());
    return lines;
}

// An empty list joins to an empty string, so the sound case can compare text and a failure prints
// the findings themselves.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    return text;
}

TEST(AssetValidatorContestRules, SoundContestsHaveNoFinding) { EXPECT_EQ(Joined(Findings("")), ""); }

TEST(AssetValidatorContestRules, EachBrokenRuleGivesOneFindingNamingTheAssetAndTheField) {
    // The first fragment pins asset, object, component and field; the others pin the reason, such
    // as 3 entries set against four endings.
    const struct {
        const char* fixture;
        std::vector<const char*> says;
    } cases[] = {
        {"ChessUneven",
         {"Challenges/Chess: object '.', component 'ChessChallengeEntity', field 'blackPieces': ", "2 black and 1 white"}},
        {"ChessThreeLengths",
         {"Challenges/Chess: object '.', component 'ChessChallengeEntity', field 'animLengths': ", "3 entries", "four endings"}},
        {"PullNoCurve", {"Challenges/Pull: object '.', component 'StrongManChallengeEntity', field 'animCurves': ", "no curve"}},
        {"FightOneWoman",
         {"Challenges/Fight: object '.', component 'WomanFightChallengeEntity', field '_womanEntities': ", "1 entries",
          "exactly two contestants"}},
    };
    for (const auto& c : cases) {
        const auto findings = Findings(c.fixture);
        // Checked before front is called, which needs a non-empty list; it also catches a second
        // finding set off by the same data.
        ASSERT_EQ(findings.size(), 1u) << c.fixture << ":\n" << Joined(findings);
        for (const char* fragment : c.says)
            EXPECT_NE(findings.front().find(fragment), std::string::npos)
                << c.fixture << ": expected \"" << fragment << "\" in\n" << findings.front();
    }
}

}  // namespace
}  // namespace Velmora
