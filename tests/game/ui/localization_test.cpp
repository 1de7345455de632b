// Texts by key from the language tables, and the tables the game ships.
#include "game/ui/localization.h"

#include "platform/assets/asset_database.h"
#include "platform/assets/asset_error.h"
#include "tests/game/ui/ui_test_support.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Velmora;
using namespace Velmora::Game;
using namespace Velmora::Game::UiTests;

namespace {

// Each test gets a fresh folder. A test writes the tables it needs as JSON files, then Open builds
// a database over that folder and a Localization that reports into log, so tables must be written
// before Open.
class Tables : public ::testing::Test {
protected:
    void Write(const std::string& language, const std::string& json) {
        std::filesystem::create_directories(root.Path() / "Localization");
        std::ofstream(root.Path() / "Localization" / (language + ".json")) << json;
    }
    // The callback captures this, so the returned object must not outlive the fixture. Each call
    // also replaces the database, dropping the one an earlier result was built on.
    Localization Open(const std::string& language = "en") {
        assets = std::make_unique<Platform::AssetDatabase>(root.Path());
        return Localization(*assets, [this](std::string_view l) { log.emplace_back(l); }, language);
    }

    // Declared first so that it is destroyed last, after the database that was opened on it.
    TempFolder root;
    std::unique_ptr<Platform::AssetDatabase> assets;
    Lines log;
};

TEST(ShippedTables, EnglishHasEveryKeyTheScreensUse) {
    Platform::AssetDatabase assets(GameAssetRoot());
    Lines log;
    Localization en(assets, [&](std::string_view l) { log.emplace_back(l); });
    const struct {
        const char* key;
        const char* text;
    } cases[] = {{"label_level", "Level"}, {"button_sounds", "Sounds"}, {"button_music", "Music"},
                 {"button_vibration", "Vibration"}, {"button_on", "ON"}, {"button_off", "OFF"}};
    for (const auto& c : cases) EXPECT_EQ(en.Translate(c.key), c.text) << c.key;
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(Tables, APickedLanguageReadsItsOwnTable) {
    Write("en", R"({ "button_on": "ON" })");
    Write("de", R"({ "button_on": "AN" })");
    Localization texts = Open("de");
    EXPECT_EQ(texts.Language(), "de");
    EXPECT_EQ(texts.Translate("button_on"), "AN");
    texts.SetLanguage("en");
    EXPECT_EQ(texts.Translate("button_on"), "ON");
}

TEST_F(Tables, ALanguageWithoutATableFallsBackToEnglishAndSaysSo) {
    Write("en", R"({ "button_on": "ON" })");
    for (const char* language : {"fr", "../Settings/Ads", ""}) {
        // The fixture's log is shared by the passes; without this the second language would find
        // two lines instead of one.
        log.clear();
        Localization texts = Open(language);
        EXPECT_EQ(texts.Language(), "en") << language;
        EXPECT_EQ(texts.Translate("button_on"), "ON") << language;
        ASSERT_EQ(log.size(), 1u) << language;
        EXPECT_NE(log[0].find("'" + std::string(language) + "'"), std::string::npos) << log[0];
    }
}

TEST_F(Tables, AMissingKeyShowsAsItselfAndIsLoggedOnce) {
    Write("en", R"({ "button_on": "ON" })");
    Localization texts = Open();
    EXPECT_EQ(texts.Translate("button_off"), "button_off");
    // The second lookup of the same key must return the same text but add no line, which the size
    // check below proves.
    EXPECT_EQ(texts.Translate("button_off"), "button_off");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("'button_off'"), std::string::npos);
    EXPECT_NE(log[0].find("Localization/en"), std::string::npos);
}

TEST_F(Tables, ABrokenTableIsAnErrorNamingTheAssetAndTheKey) {
    const struct {
        const char* json;
        const char* mentions;
    } cases[] = {{R"({ "label_level": 3 })", "'label_level'"}, {R"(["Level"])", "Localization/en"}};
    for (const auto& c : cases) {
        // Opening the stream truncates the file, so each pass replaces the table of the previous
        // one.
        Write("en", c.json);
        try {
            Open();
            // Reached only if Open returns. ADD_FAILURE does not leave the loop, so the remaining
            // case still runs.
            ADD_FAILURE() << "expected an error for " << c.json;
        } catch (const Platform::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Localization/en"), std::string::npos) << e.what();
        }
    }
}

TEST_F(Tables, NoEnglishTableIsAnError) {
    // The folder exists but is empty, so it is the missing table that throws: "fr" has none and
    // neither has the English fallback.
    std::filesystem::create_directories(root.Path() / "Localization");
    EXPECT_THROW(Open("fr"), Platform::AssetError);
}

}  // namespace
