// The game's validator rules on small asset roots: a sound root that passes, and one broken
// copy of it per rule, each of which must give exactly the one finding that names the
// asset, the field and what is wrong.
#include "asset_validator/asset_validator.h"
#include "asset_validator/game_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Velmora;

namespace {

// VELMORA_TEST_FIXTURES has to reach this code as a string literal from the build. Each fixture
// name in the table below is a folder directly under this path, next to "Sound".
const std::filesystem::path Fixtures = std::filesystem::path(VELMORA_TEST_FIXTURES) / "assets/Validator";

// The sound root with the case's files laid over it, in a fresh folder.
class OverlaidRoot {
public:
    // The folder name joins the process id and the case, as in velmora-rules-4711-NoFinish, so
    // test processes running side by side don't share a folder. An empty case name means the sound
    // root alone and is spelled "Sound" in the path.
    explicit OverlaidRoot(const std::string& caseName)
        : _root(std::filesystem::temp_directory_path() /
                ("velmora-rules-" + std::to_string(::getpid()) + "-" + (caseName.empty() ? "Sound" : caseName))) {
        // A run that died before its destructor may have left this folder behind. The copies below
        // replace files but don't delete strays, so old content would otherwise mix into this
        // case.
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root);
        // Without overwrite_existing the second copy would throw on the first file that the sound
        // root has already put in place.
        const auto options = std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing;
        // The sound root goes first so that the case's version of a file wins. An overlay can add
        // or replace files but can't take one away, so a case about something missing needs a file
        // that leaves it out or names what isn't there.
        std::filesystem::copy(Fixtures / "Sound", _root, options);
        if (!caseName.empty()) std::filesystem::copy(Fixtures / caseName, _root, options);
    }
    // This also runs when an ASSERT leaves the test early, because the root is a local of the loop
    // body.
    ~OverlaidRoot() { std::filesystem::remove_all(_root); }
    const std::filesystem::path& Path() const { return _root; }

private:
    std::filesystem::path _root;
};

// Builds a new database, registry and validator for each root, so nothing learned from one case
// reaches the next. The findings are turned into strings because those can outlive the validator.
std::vector<std::string> Findings(const std::filesystem::path& root) {
    Platform::AssetDatabase assets(root);
    Platform::ComponentRegistry registry;
    Tools::AssetValidator validator(assets, registry);
    Tools::AddGameRules(validator, registry);
    std::vector<std::string> lines;
    for (const auto& f : validator.Run()) lines.push_back(f.ToString());
    return lines;
}

// An empty list gives an empty string. The sound test compares against that instead of a count, so
// a failure prints the findings themselves.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    return text;
}

}  // namespace

// This is the baseline for the table below: a case is this root plus one overlay, so expecting
// exactly one finding there only makes sense while this root gives none.
TEST(AssetValidatorGameRules, TheSoundRootHasNoFinding) {
    const OverlaidRoot root("");
    EXPECT_EQ(Joined(Findings(root.Path())), "");
}

TEST(AssetValidatorGameRules, EachBrokenRuleGivesOneFindingNamingTheAssetAndTheField) {
    // A new case needs a row here and a folder of the same name under Fixtures. Where a rule looks
    // at a list, the fragment pins the index too: TokenWithoutEntity expects '_tokenPrefabs[1]',
    // so blaming the first entry would fail.
    const struct {
        const char* fixture;
        std::vector<const char*> says;  // every fragment must appear in the one finding
    } cases[] = {
        {"EmptyTokenList", {"ProjectInstaller: field '_tokenPrefabs': ", "token template list is empty"}},
        {"TokenWithoutEntity", {"ProjectInstaller: field '_tokenPrefabs[1]': ", "'Runner/Plain'", "no TokenEntity"}},
        {"GroupWithoutEntity", {"ProjectInstaller: field '_tokenGroupPrefab': ", "'Runner/Chip'", "no TokenGroupEntity"}},
        {"NoGroupTemplate", {"ProjectInstaller: field '_tokenGroupPrefab': ", "no token group template"}},
        {"NoPlatform",
         {"Levels/Tracks/Track: ", "no object of the track has a PlatformEntity",
          "'_levelPrefab' of Levels/Records/Level_1 and 1 more"}},
        {"PlatformOnRoot", {"Levels/Tracks/Track: object '.': ", "PlatformEntity sits on the track's root", "parent node"}},
        {"NoFinish",
         {"Levels/Tracks/Track: object 'PlatformRoot/Platform': ", "no FinishBlockEntity under the PlatformEntity"}},
        {"NoResultNodes",
         {"Levels/Tracks/Track: object 'PlatformRoot/Platform/Finish', component 'FinishBlockEntity', "
          "field '_slotMachineResultTransforms': ",
          "no result node"}},
        {"TwoWheels",
         {"Levels/Tracks/Track: object 'PlatformRoot/Platform/Finish', component 'FinishBlockEntity', "
          "field '_wheelTransforms': 2 wheel(s)"}},
        {"ChallengeWithoutLens",
         {"Challenges/Race: object '.', component 'DogRaceChallengeEntity': ", "no lens under the challenge",
          "never starts"}},
        {"LensOutsideTable",
         {"Challenges/Race: object 'Lenses/Lens_3', component 'LensEntity', field '_index': ",
          "lens index 3 is not an outcome of DogRaceChallengeEntity (outcomes 0, 1, 2)"}},
        {"ResultLabelMissing",
         {"Challenges/Race: object '.', component 'DogRaceChallengeEntity': field '_resultTMPs': ",
          "2 result label(s)", "needs 3"}},
        {"NoPaceCurve",
         {"Challenges/Race: object '.', component 'DogRaceChallengeEntity': field '_curves' is empty",
          "at least one pace curve"}},
        {"EmptyEmojiList",
         {"ProjectInstaller: field '_emojiPrefabs': ", "no emoji template for the mood Sad (2)"}},
        {"MissingPopup",
         {"Scenes/Game: object '.', component 'GameSceneInstaller', field '_popupViewPrefabPaths[1]': ",
          "popup 'UpgradePopupView' names asset 'Popups/UpgradePopupView', which does not exist"}},
        {"DiceLensTwo",
         {"Challenges/Dice: object '.', component 'DiceChallengeEntity': ", "a lens of index 2", "0 and 1 only"}},
        {"CoinOneLens", {"Challenges/Coin: object '.', component 'CoinFlipChallengeEntity': ", "no lens of index 1"}},
        {"OneDie",
         {"Challenges/Dice: object '.', component 'DiceChallengeEntity', field '_diceEntities': ", "1 dice",
          "reads the first two"}},
        {"DieWithoutBody",
         {"Challenges/Dice: object '.', component 'DiceChallengeEntity', field '_diceEntities[1]': ",
          "'Board/Die1' has no Rigidbody"}},
        {"RouletteNoBall",
         {"Challenges/Roulette: object '.', component 'RouletteChallengeEntity', field '_ballTransform': ", "not set"}},
        {"UnknownIcon",
         {"Popups/Report: object 'Panel/Gear', component 'TextLabel', field '_text': icon U+F8FF", "icons the game draws"}},
        {"UnknownIconSprite",
         {"Popups/Report: object 'Panel/Smile', component 'Image', field '_sprite': 'Icons/smiley'", "no icon"}},
        {"MarketingThreeWheels",
         {"Challenges/Marketing: object '.', component 'RouletteMarketingChallengeEntity', field '_ballTransforms': ",
          "3 entries", "needs 4"}},
        {"LocalizedKeyMissing",
         {"Popups/Note: object 'Panel/Title', component 'LocalizedTextUIEntity', field '_key': 'title_reprot'",
          "no text in Localization/en"}},
        {"CodeKeyMissing", {"Localization/en: key 'button_off'", "no text"}},
    };
    for (const auto& c : cases) {
        // Made inside the loop, so one case's folder is removed before the next case is laid out.
        const OverlaidRoot root(c.fixture);
        const auto findings = Findings(root.Path());
        // This must be an ASSERT, since front() below is undefined on an empty vector. A second
        // finding fails as well, which shows that breaking one rule doesn't set off another. The
        // first wrong count ends the test, so later rows aren't tried.
        ASSERT_EQ(findings.size(), 1u) << c.fixture << ":\n" << Joined(findings);
        // Each fragment is searched from the start of the finding, so neither their order nor the
        // wording between them is checked.
        for (const char* fragment : c.says)
            EXPECT_NE(findings.front().find(fragment), std::string::npos)
                << c.fixture << ": expected \"" << fragment << "\" in\n" << findings.front();
    }
}
