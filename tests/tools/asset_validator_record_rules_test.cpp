// The asset validator on the records and the paths and ids they name: the sound root
// (level and world tables, a world, offers with a composition, an icon and levels) gives
// no finding, and each broken record gives one finding that names the asset and the field.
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

// The case folders for records lie one level deeper than this, under Records, while the sound root
// is taken from "Sound" directly below.
const std::filesystem::path Fixtures = std::filesystem::path(VELMORA_TEST_FIXTURES) / "assets/Validator";

// The sound root, then the case's broken files (Records/<case>) over it.
std::vector<std::string> Findings(const std::string& caseName) {
    // Declared first and therefore destroyed last, after the database and the validator that work
    // on its path.
    Testing::TempFolder root;
    // Overwriting is needed for the second copy: a broken record usually has the same path as its
    // sound counterpart, and the copy would throw on it otherwise.
    const auto options = std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing;
    std::filesystem::copy(Fixtures / "Sound", root.Path(), options);
    // Copied after the sound root so that the broken file replaces the sound one. An empty case
    // name skips this step and leaves the sound root as it is.
    if (!caseName.empty()) std::filesystem::copy(Fixtures / "Records" / caseName, root.Path(), options);
    Platform::AssetDatabase assets(root.Path());
    Platform::ComponentRegistry registry;
    Tools::AssetValidator validator(assets, registry);
    // The rules are added before Run, so the findings collected below include theirs.
    Tools::AddGameRules(validator, registry);
    std::vector<std::string> lines;
    for (const auto& f : validator.Run()) lines.push_back(f.ToString());
    return lines;
}

// Puts each finding on its own line, so a wrong count in the table test shows what was found, and
// no findings give an empty string.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    return text;
}

TEST(AssetValidatorRecordRules, TheSoundRecordsHaveNoFinding) { EXPECT_EQ(Joined(Findings("")), ""); }

// One case, DefaultLevelNotInTable, expects a finding that opens with the built-in remote defaults
// instead of an asset path, because the level order it complains about comes from there.
TEST(AssetValidatorRecordRules, EachBrokenRecordGivesOneFindingNamingTheAssetAndTheField) {
    // In the two table cases the index in the field is one below the id in the message: entry [6]
    // belongs to level 7 and entry [1] to world 2. Nested lists carry one index per level, as in
    // '_emojiPrefabs[1][1]'. For an id that a table lacks, the fragments also name the table that
    // was searched, such as "Scenes/Game, _levelPathsById".
    const struct {
        const char* fixture;
        std::vector<const char*> says;  // every fragment must appear in the one finding
    } cases[] = {
        {"LevelTableMissing",
         {"Scenes/Game: object '.', component 'LevelLoaderSystemInstaller', field '_levelPathsById[6]': ",
          "level 7 names 'Levels/Records/Level_7', which does not exist"}},
        {"TrackMissing",
         {"Levels/Records/Level_2: field '_levelPrefab': ", "asset 'Levels/Tracks/Gone' not found"}},
        {"WorldTableMissing",
         {"Scenes/Game: object '.', component 'LevelLoaderSystemInstaller', field '_worldPathsById[1]': ",
          "world 2 names 'Worlds/Records/World_2', which does not exist"}},
        {"WorldPrefabMissing",
         {"Worlds/Records/World_1: field '_worldPrefab': ", "asset 'Worlds/Prefabs/Gone' not found"}},
        {"WorldWithoutEntity",
         {"Worlds/Records/World_1: field '_worldPrefab': ", "'Worlds/Prefabs/World' has no WorldEntity"}},
        {"EmojiMissing",
         {"ProjectInstaller: field '_emojiPrefabs[1][1]': ", "asset 'Effects/Gone' not found"}},
        {"OfferRecordMissing",
         {"ProjectInstaller: field '_challengeOfferPathsById[2]': ", "asset 'Offers/Records/Gone' not found"}},
        {"OfferCompositionMissing",
         {"Offers/Records/Offer: field '_compositionPrefabPath': ", "'Offers/Compositions/Gone' does not exist"}},
        {"OfferCompositionWithoutChallenge",
         {"Offers/Records/Offer: field '_compositionPrefabPath': ", "'Effects/Smile' holds no challenge"}},
        {"OfferIconMissing", {"Offers/Records/Offer: field '_iconPath': ", "no picture 'Offers/Icons/Gone.png'"}},
        {"OfferLevelUnknown",
         {"Offers/Records/Offer: field '_levelIds[1]': ", "level 42 is not in the level table",
          "Scenes/Game, _levelPathsById"}},
        {"OfferWithoutLevels", {"Offers/Records/Offer: field '_levelIds': ", "no level"}},
        {"DefaultLevelNotInTable",
         {"the built-in remote defaults: ", "the level order names level 19",
          "no entry in Scenes/Game, _levelPathsById"}},
        {"RemoteLevelUnknown", {"Settings/Remote: ", "the level order names level 77", "_levelPathsById"}},
        {"RemoteWorldUnknown", {"Settings/Remote: ", "the world order names world 3", "_worldPathsById"}},
        {"RemoteOfferUnknown",
         {"Settings/Remote: ", "the offer order names offer 6", "ProjectInstaller, _challengeOfferPathsById"}},
    };
    for (const auto& c : cases) {
        // Findings lays out a new folder on each call, so the rows don't depend on their order.
        const auto findings = Findings(c.fixture);
        // Stops the test on a wrong count, because front() below needs one element. A broken
        // record that also upset a second rule would fail here.
        ASSERT_EQ(findings.size(), 1u) << c.fixture << ":\n" << Joined(findings);
        for (const char* fragment : c.says)
            EXPECT_NE(findings.front().find(fragment), std::string::npos)
                << c.fixture << ": expected \"" << fragment << "\" in\n" << findings.front();
    }
}

}  // namespace
}  // namespace Velmora
