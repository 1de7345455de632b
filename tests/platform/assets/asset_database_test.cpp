/*
 * Checks how an AssetDatabase turns asset paths into JSON files below one root directory, what it
 * caches and what it refuses. Each test builds a temporary root, writes files into it and opens a
 * database on it, and several swap or rewrite files afterwards to see whether an answer comes from
 * memory or from disk. Paths are judged twice, by their spelling and by where they resolve on
 * disk, so links are covered too. ErrorOf collects the message where a test cares about the
 * wording.
 */
#include "platform/assets/asset_database.h"

#include "asset_test_support.h"

#include <gtest/gtest.h>

using namespace Velmora::Platform;
using Velmora::Platform::AssetTests::TempAssetRoot;

namespace {

// Runs `fn` and returns the AssetError message, failing the test when nothing is thrown.
template <typename Fn>
std::string ErrorOf(Fn&& fn) {
    // Another exception type is not caught here and fails the calling test by itself.
    try {
        fn();
    } catch (const AssetError& e) {
        return e.what();
    }
    ADD_FAILURE() << "expected an AssetError";
    return {};
}

}  // namespace

TEST(AssetDatabase, MapsAnAssetPathToItsJsonFileAndCachesIt) {
    TempAssetRoot tmp;
    tmp.Write("Levels/Level_3.json", R"({"name": "Level_3", "tag": "Level"})");
    AssetDatabase db(tmp.Root());
    const nlohmann::json& a = db.LoadJson("Levels/Level_3");
    EXPECT_EQ(a["tag"], "Level");
    // Comparing addresses proves that both spellings, with and without .json, lead to one cached
    // entry. A second parse would give an equal value at another address.
    EXPECT_EQ(&db.LoadJson("Levels/Level_3.json"), &a);
    EXPECT_EQ(&db.LoadTemplate("Levels/Level_3.json"), &db.LoadTemplate("Levels/Level_3"));
    EXPECT_EQ(db.LoadTemplate("Levels/Level_3").Path(), "Levels/Level_3");
    EXPECT_TRUE(db.Exists("Levels/Level_3"));
    EXPECT_FALSE(db.Exists("Levels/Level_4"));
    // The root is made canonical because a temporary directory may itself be reached through a
    // link, and the database reports resolved paths.
    EXPECT_EQ(db.FilePath("Levels/Level_3"), std::filesystem::canonical(tmp.Root()) / "Levels/Level_3.json");
}

TEST(AssetDatabase, RefusesEveryPathThatLeavesTheRootNamingIt) {
    TempAssetRoot tmp;
    tmp.Write("Levels/A.json", "{}");
    // The target really exists, so the two links below would load fine if only the spelling of the
    // path were checked.
    TempAssetRoot::WriteFile(tmp.Outside() / "secret.json", R"({"secret": true})");
    std::filesystem::create_symlink(tmp.Outside() / "secret.json", tmp.Root() / "Escape.json");
    std::filesystem::create_directory_symlink(tmp.Outside(), tmp.Root() / "Out");
    AssetDatabase db(tmp.Root());

    // The explicit length of 10 keeps the NUL and the x behind it. Built from the bare literal,
    // the string would end after 8 characters and name the existing asset Levels/A.
    const std::string withNul("Levels/A\0x", 10);
    // A path with ".." is refused even when it would end up inside, as Levels/../Levels/A does.
    // Escape and Out/secret look harmless as text and are caught by resolving them on disk.
    const struct { std::string path; std::string shown; } cases[] = {
        {"../x", "'../x' leaves the asset root"},
        {"/etc/passwd", "'/etc/passwd' is absolute"},
        {"a/../../b", "'a/../../b' leaves the asset root"},
        {"Levels/../Levels/A", "'Levels/../Levels/A' leaves the asset root"},
        {"a\\b", "'a\\b' contains a backslash"},
        {"Escape", "'Escape' leaves the asset root"},
        {"Out/secret", "'Out/secret' leaves the asset root"},
        {"Levels//A", "'Levels//A' has an empty segment"},
        {"Levels/./A", "'Levels/./A' has an empty segment"},
        {"Levels/", "'Levels/' has an empty segment"},
        {withNul, "'Levels/A\\0x' contains a NUL character"},
        {"", "Asset path is empty"},
    };
    // All three entry points have to refuse the path, including Exists, which throws here and does
    // not answer false.
    for (const auto& c : cases) {
        EXPECT_NE(ErrorOf([&] { db.LoadJson(c.path); }).find(c.shown), std::string::npos) << c.shown;
        EXPECT_THROW(db.Exists(c.path), AssetError) << c.shown;
        EXPECT_THROW(db.LoadTemplate(c.path), AssetError) << c.shown;
    }
}

TEST(AssetDatabase, ASymlinkThatStaysInsideTheRootIsFine) {
    TempAssetRoot tmp;
    tmp.Write("Levels/A.json", R"({"name": "A"})");
    // The link points back into the root, so what counts is where a path ends up, not whether it
    // passes through a link.
    std::filesystem::create_directory_symlink(tmp.Root() / "Levels", tmp.Root() / "Alias");
    AssetDatabase db(tmp.Root());
    EXPECT_EQ(db.LoadJson("Alias/A")["name"], "A");
}

// A path once found inside the root is not resolved on disk again (building a level asks
// for the same templates thousands of times), but nothing from outside is ever read: a
// file swapped for a link that leaves the root after the check is refused at its read.
TEST(AssetDatabase, AKnownPathIsNotCheckedAgainButEveryReadStaysInside) {
    TempAssetRoot tmp;
    tmp.Write("Levels/A.json", R"({"name": "A"})");
    tmp.Write("Levels/B.json", R"({"name": "B"})");
    TempAssetRoot::WriteFile(tmp.Outside() / "secret.json", R"({"secret": true})");
    AssetDatabase db(tmp.Root());
    // The two assets are left in different states: A has been read and its content cached, while B
    // has only been found on disk and not read yet.
    EXPECT_EQ(db.LoadJson("Levels/A")["name"], "A");
    EXPECT_TRUE(db.Exists("Levels/B"));

    for (const char* name : {"Levels/A.json", "Levels/B.json"}) {
        // The old file has to go first, since create_symlink fails when the name is taken.
        std::filesystem::remove(tmp.Root() / name);
        std::filesystem::create_symlink(tmp.Outside() / "secret.json", tmp.Root() / name);
    }
    EXPECT_EQ(db.LoadJson("Levels/A")["name"], "A") << "the cached file, read while it was inside";
    // Normalize accepts B without looking at the disk again. The load on the next line does touch
    // the file, and that is where the link is noticed.
    EXPECT_EQ(db.Normalize("Levels/B"), "Levels/B");
    EXPECT_NE(ErrorOf([&] { db.LoadJson("Levels/B"); }).find("'Levels/B' leaves the asset root"), std::string::npos);
    EXPECT_FALSE(db.LoadJson("Levels/A").contains("secret"));

    // Clearing drops the checked paths as well as the contents: B now fails in Exists, and A,
    // which was served from memory until here, is refused too.
    db.ClearCache();
    EXPECT_THROW(db.Exists("Levels/B"), AssetError) << "checked on disk again after the cache is cleared";
    EXPECT_THROW(db.LoadJson("Levels/A"), AssetError);
}

TEST(AssetDatabase, AMissingAssetNamesItsPathAndFile) {
    TempAssetRoot tmp;
    AssetDatabase db(tmp.Root());
    const std::string file = (db.Root() / "Levels/Level_99.json").string();
    EXPECT_EQ(ErrorOf([&] { db.LoadJson("Levels/Level_99"); }), "Asset 'Levels/Level_99' not found (" + file + ")");
}

TEST(AssetDatabase, ANumberPastDoublesRangeIsBadJsonLikeBrokenSyntax) {
    TempAssetRoot tmp;
    // 1e400 is correct JSON syntax, but the largest double is about 1.8e308, so the parser fails
    // on the range and not on the grammar. Both must come out as the same kind of AssetError.
    tmp.Write("Levels/Huge.json", R"({"name": "Huge", "speed": 1e400})");
    AssetDatabase db(tmp.Root());
    const std::string message = ErrorOf([&] { db.LoadJson("Levels/Huge"); });
    EXPECT_NE(message.find("Asset 'Levels/Huge' is not valid JSON"), std::string::npos) << message;
}

TEST(AssetDatabase, BadJsonNamesTheAssetAndWhereTheParserStopped) {
    TempAssetRoot tmp;
    // The value is missing after "speed", on the third line of the text, which is the line the
    // message must give.
    tmp.Write("Levels/Broken.json", "{\n  \"name\": \"Broken\",\n  \"speed\": ,\n}");
    AssetDatabase db(tmp.Root());
    const std::string message = ErrorOf([&] { db.LoadJson("Levels/Broken"); });
    EXPECT_NE(message.find("Asset 'Levels/Broken' is not valid JSON"), std::string::npos) << message;
    EXPECT_NE(message.find("line 3, column"), std::string::npos) << message;
    // A failed parse is not cached: fixing the file and reloading works.
    tmp.Write("Levels/Broken.json", R"({"name": "Fixed"})");
    EXPECT_EQ(db.LoadJson("Levels/Broken")["name"], "Fixed");
}

TEST(AssetDatabase, JsonNestedTooDeeplyIsBadJsonNotACrash) {
    TempAssetRoot tmp;
    // 70000 arrays inside one another, all closed correctly, so depth is the only thing wrong. A
    // parser or destructor that recurses once per level could run out of stack here.
    tmp.Write("Levels/Deep.json", "{\"rows\": " + std::string(70000, '[') + std::string(70000, ']') + "}");
    AssetDatabase db(tmp.Root());
    const std::string message = ErrorOf([&] { db.LoadJson("Levels/Deep"); });
    EXPECT_NE(message.find("Asset 'Levels/Deep' is not valid JSON"), std::string::npos) << message;
    EXPECT_NE(message.find("nest deeper than"), std::string::npos) << message;
}

TEST(AssetDatabase, AnAssetPastTheSizeLimitIsRefusedUnreadNamingItsSize) {
    TempAssetRoot tmp;
    // The limit itself is still allowed: one byte more is refused by size, while a file of exactly
    // MaxAssetBytes is read and then fails as JSON because it holds nothing but zero bytes.
    const struct {
        uintmax_t bytes;
        const char* says;
    } cases[] = {
        {100u << 20, "is too large to load"},
        {AssetDatabase::MaxAssetBytes + 1, "is too large to load"},
        {AssetDatabase::MaxAssetBytes, "is not valid JSON"},  // read, and judged on what it holds
    };
    for (const auto& c : cases) {
        tmp.Write("Big.json", "");
        std::filesystem::resize_file(tmp.Root() / "Big.json", c.bytes);  // sparse: no disk is filled
        // A new database for each size, so nothing remembered about Big from the previous round
        // can answer.
        AssetDatabase db(tmp.Root());
        const std::string error = ErrorOf([&] { db.LoadJson("Big"); });
        EXPECT_NE(error.find(c.says), std::string::npos) << c.bytes << ": " << error;
        EXPECT_NE(error.find("'Big'"), std::string::npos) << error;
        // Only the refusal for size has to state the number of bytes.
        if (c.bytes > AssetDatabase::MaxAssetBytes) {
            EXPECT_NE(error.find(std::to_string(c.bytes) + " bytes"), std::string::npos) << error;
        }
    }
}

TEST(AssetDatabase, ListsAssetPathsSortedAndRecursively) {
    TempAssetRoot tmp;
    for (const char* f : {"Levels/Level_2.json", "Levels/Level_10.json", "Levels/Extra/Bonus.json", "Worlds/W1.json"})
        tmp.Write(f, "{}");
    tmp.Write("Levels/notes.txt", "not an asset");
    AssetDatabase db(tmp.Root());
    // The order is by character and not by number: '1' sorts before '2', so Level_10 comes ahead
    // of Level_2. The text file is left out, and the .json ending is cut off.
    EXPECT_EQ(db.List("Levels"), (std::vector<std::string>{"Levels/Extra/Bonus", "Levels/Level_10", "Levels/Level_2"}));
    EXPECT_EQ(db.List().size(), 4u);
    // List follows the same rule as loading for a path that leaves the root, and a missing folder
    // is an error, not an empty list.
    EXPECT_THROW(db.List("../"), AssetError);
    EXPECT_THROW(db.List("Nowhere"), AssetError);
}

TEST(AssetDatabase, TheRootMustExist) {
    EXPECT_THROW(AssetDatabase("/nonexistent/velmora/assets"), AssetError);
}
