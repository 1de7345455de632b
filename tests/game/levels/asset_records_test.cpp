/*
 * Loads level, world and challenge offer records from JSON assets and checks both the fields they
 * yield and the errors that bad records raise. Sound records come from the test fixtures; faulty
 * ones are written into a temporary asset root that SetUp makes and TearDown removes. A table of
 * cases pairs each faulty JSON text with the loader that should refuse it, so one loop covers the
 * three record types. The error text is expected to lead a designer to the asset and, where one is
 * at fault, the field.
 */
#include "game/levels/challenge_offer.h"
#include "game/levels/level.h"
#include "game/levels/world.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/asset_error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace Velmora::Game {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

// The level is asked for without an extension and the world with .json, so both spellings of a
// path are covered. The last check shows that an offer with an empty level list still loads.
TEST(LevelAssetRecords, TheFixtureRecordsReadTheirFields) {
    Platform::AssetDatabase assets(VELMORA_TEST_FIXTURES "/assets");
    EXPECT_EQ(Level::Load(assets, "Levels/Records/Level_7").LevelPrefab().Path(), "Levels/Prefabs/Track_7");
    EXPECT_EQ(World::Load(assets, "Levels/Worlds/World_2.json").WorldPrefab().Path(), "Levels/Prefabs/World_2");

    const ChallengeOffer offer = ChallengeOffer::Load(assets, "Levels/Offers/HorseRace");
    EXPECT_EQ(offer.Name(), "Horse Race");
    EXPECT_EQ(offer.CompositionPrefabPath(), "Levels/Prefabs/Track_7");
    EXPECT_EQ(offer.IconPath(), "Levels/Icons/HorseRace");
    EXPECT_EQ(offer.LevelIds(), (std::vector<int32_t>{7, 9}));
    EXPECT_TRUE(ChallengeOffer::Load(assets, "Levels/Offers/NoLevels").LevelIds().empty());
}

// Bad records written to a throwaway asset root next to one real template.
class BadRecords : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart. Tests within one process
        // share the name, which is why TearDown has to empty it.
        _root = std::filesystem::temp_directory_path() / ("velmora-level-records-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_root / "Levels");
        // The template that the cases' sound prefab paths point at, so that those cases fail for
        // their own fault and not for a missing template.
        Write("Levels/Track", R"({ "name": "Track" })");
    }
    void TearDown() override { std::filesystem::remove_all(_root); }

    // Takes the path as the loaders do, without .json. The folder must already exist; SetUp makes
    // only Levels. The stream closes within the statement, so a load right after it sees the whole
    // text.
    void Write(const std::string& path, const std::string& text) { std::ofstream(_root / (path + ".json")) << text; }

    std::filesystem::path _root;
};

// Runs each faulty record through its loader and checks the asset path, the quoted field name and
// a part of the message that tells the faults apart.
TEST_F(BadRecords, EachFaultNamesTheAssetAndTheField) {
    using Reader = std::function<void(Platform::AssetDatabase&, const std::string&)>;
    const Reader level = [](Platform::AssetDatabase& a, const std::string& p) { (void)Level::Load(a, p); };
    const Reader world = [](Platform::AssetDatabase& a, const std::string& p) { (void)World::Load(a, p); };
    const Reader offer = [](Platform::AssetDatabase& a, const std::string& p) { (void)ChallengeOffer::Load(a, p); };
    // The inside of a sound offer without its braces, so a case can add a faulty _levelIds after
    // it and have no other fault.
    const std::string goodOffer = R"("_name": "Dice", "_compositionPrefabPath": "Levels/Track", "_iconPath": "Icons/Dice")";
    const struct {
        const char* what;
        Reader read;
        std::string json;
        // For a misspelt field this is the unknown key itself, not the field it resembles.
        std::string field;
        // Any telling part of the message. For a list it is the zero-based index: in [21, "22"]
        // the text is element [1], and 4294967296, which is 2 to the power 32 and too large for an
        // int32_t id, is element [0].
        std::string fault;
    } cases[] = {
        {"prefab is a number", level, R"({ "_levelPrefab": 3 })", "_levelPrefab", "expected an asset path, got number"},
        {"prefab missing", level, R"({})", "_levelPrefab", "is missing from the Level record"},
        {"prefab not found", level, R"({ "_levelPrefab": "Levels/Nowhere" })", "_levelPrefab", "not found"},
        {"prefab leaves the root", level, R"({ "_levelPrefab": "../Track" })", "_levelPrefab", ".."},
        {"misspelt field", level, R"({ "_levelPrefab": "Levels/Track", "_levelPrefb": "x" })", "_levelPrefb",
         "is not a field of a Level record"},
        {"world prefab empty", world, R"({ "_worldPrefab": "" })", "_worldPrefab", "is empty"},
        {"world prefab null", world, R"({ "_worldPrefab": null })", "_worldPrefab", "is empty"},
        {"offer without icon", offer, R"({ "_name": "Dice", "_compositionPrefabPath": "Levels/Track" })", "_iconPath",
         "is missing"},
        {"offer name not text", offer, R"({ "_name": 5, "_compositionPrefabPath": "a", "_iconPath": "b" })", "_name",
         "expected a string"},
        {"offer level id not a number", offer, "{ " + goodOffer + R"(, "_levelIds": [21, "22"] })", "_levelIds",
         "[1]"},
        {"offer level id too large", offer, "{ " + goodOffer + R"(, "_levelIds": [4294967296] })", "_levelIds", "[0]"},
        {"offer with no composition", offer, R"({ "_name": "Dice", "_compositionPrefabPath": "", "_iconPath": "b" })",
         "_compositionPrefabPath", "nothing to preview"},
    };
    for (const auto& c : cases) {
        Write("Levels/Bad", c.json);
        Platform::AssetDatabase assets(_root);  // a fresh cache for each rewritten file
        try {
            c.read(assets, "Levels/Bad");
            // Records the failure and goes on, so one case that loads without complaint does not
            // hide the rest. An exception of another type is not caught here and ends the test.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Platform::AssetError& e) {
            EXPECT_THAT(e.what(), AllOf(HasSubstr("Levels/Bad: field '" + c.field + "'"), HasSubstr(c.fault))) << c.what;
        }
    }
}

// Faults of the whole record, where there is no field to name. The array must raise an AssetError;
// for the missing file any std::exception will do as long as it names the path.
TEST_F(BadRecords, ARecordThatIsNotAnObjectOrNotThereNamesItsPath) {
    Write("Levels/List", "[1, 2]");
    Platform::AssetDatabase assets(_root);
    EXPECT_THAT([&] { (void)Level::Load(assets, "Levels/List"); },
                ::testing::ThrowsMessage<Platform::AssetError>(
                    AllOf(HasSubstr("Levels/List"), HasSubstr("a Level record is a JSON object"))));
    EXPECT_THAT([&] { (void)World::Load(assets, "Levels/Missing"); },
                ::testing::ThrowsMessage<std::exception>(HasSubstr("Levels/Missing")));
}

}  // namespace
}  // namespace Velmora::Game
