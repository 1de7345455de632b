/*
 * Writes small JSON files into a temporary folder made for each test and checks what
 * FileRemoteConfigStore makes of them. A file that cannot be read or parsed makes the constructor
 * throw with the path and the reason. A single value of the wrong kind is milder: its getter
 * returns the caller's default and sends one line to the log sink.
 */
#include "platform/sdk/file_remote_config_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace Velmora::Platform {
namespace {

namespace fs = std::filesystem;

class FileRemoteConfigStoreTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side apart, and the counter does the
    // same for tests within one process.
    void SetUp() override {
        static std::atomic<int> counter{0};
        _dir = fs::temp_directory_path() /
               ("velmora-remote-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    fs::path Write(const std::string& text) {
        const fs::path file = _dir / "remote.json";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a store reads it. A second call replaces the text, as the file name
        // stays the same.
        std::ofstream(file) << text;
        return file;
    }

    std::vector<std::string> lines;
    FileRemoteConfigStore::LogSink Sink() {
        return [this](const std::string& l) { lines.push_back(l); };
    }

private:
    fs::path _dir;
};

TEST_F(FileRemoteConfigStoreTest, WithoutAFileEveryGetterGivesItsDefault) {
    FileRemoteConfigStore store(std::nullopt);
    EXPECT_FALSE(store.HasKey("UpgradeOption"));
    EXPECT_EQ(store.GetString("Interstitial", "{}"), "{}");
    // Defaults such as 7, -9 and true differ from zero and false, so a getter that returned an
    // empty value would be caught.
    EXPECT_EQ(store.GetInt("UpgradeOption", 7), 7);
    EXPECT_EQ(store.GetLong("Big", -9), -9);
    EXPECT_EQ(store.GetFloat("PlayerSpeed", 12.0f), 12.0f);
    EXPECT_TRUE(store.GetBool("UseLuckUpgradeOnSlotMachine", true));
}

TEST_F(FileRemoteConfigStoreTest, ValuesReadAsTheirKinds) {
    FileRemoteConfigStore store(Write(R"({
        "UpgradeOption": 1, "PlayerSpeed": 14.5, "Big": 5000000000, "ShowChallengeOffers": true,
        "Interstitial": {"StartShowingFromLevel": 4, "Interval": 60},
        "SlotMachine": "{\"Multipliers\":{\"1\":3}}",
        "UpgradePrices": {"luck": [100, 200]},
        "Quoted": "60", "QuotedBool": "false", "Whole": 3.0
    })"), Sink());
    EXPECT_EQ(store.GetInt("UpgradeOption", 0), 1);
    EXPECT_EQ(store.GetFloat("PlayerSpeed", 0), 14.5f);
    // 5000000000 is above 2147483647, the largest 32-bit int, so it has to be read with GetLong.
    EXPECT_EQ(store.GetLong("Big", 0), 5000000000);
    EXPECT_TRUE(store.GetBool("ShowChallengeOffers", false));
    // Objects and arrays come back as compact JSON text in the file's own key order; sorted keys
    // would put Interval first. A string that holds JSON comes back as its plain contents, without
    // the outer quotes.
    EXPECT_EQ(store.GetString("Interstitial", ""), R"({"StartShowingFromLevel":4,"Interval":60})");
    EXPECT_EQ(store.GetString("SlotMachine", ""), R"({"Multipliers":{"1":3}})");
    EXPECT_EQ(store.GetString("UpgradePrices", ""), R"({"luck":[100,200]})");
    EXPECT_EQ(store.GetInt("Quoted", 0), 60);
    EXPECT_FALSE(store.GetBool("QuotedBool", true));
    EXPECT_EQ(store.GetInt("Whole", 0), 3);
    EXPECT_TRUE(store.HasKey("Interstitial"));
    EXPECT_TRUE(lines.empty());
}

TEST_F(FileRemoteConfigStoreTest, AValueOfTheWrongKindGivesTheDefaultAndSaysWhy) {
    FileRemoteConfigStore store(Write(R"({"UpgradeOption": 1.5, "PlayerSpeed": "fast", "ShowChallengeOffers": 1,
        "Big": 3000000000})"), Sink());
    // Each of these four reads fails and adds one line, in this order, so lines[1] belongs to
    // PlayerSpeed. The value 1.5 is not cut to 1, nor is the number 1 taken as true.
    EXPECT_EQ(store.GetInt("UpgradeOption", 0), 0);
    EXPECT_EQ(store.GetFloat("PlayerSpeed", 12.0f), 12.0f);
    EXPECT_FALSE(store.GetBool("ShowChallengeOffers", false));
    EXPECT_EQ(store.GetInt("Big", 2), 2);  // too big for a whole number of 32 bits
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[1].find("'PlayerSpeed'"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("remote.json"), std::string::npos) << lines[1];
}

TEST_F(FileRemoteConfigStoreTest, ABadFileIsAnErrorNamingTheFile) {
    // The 70000 brackets are balanced, so only their depth is at fault. 1e400 is beyond the
    // largest double, about 1.8e308, and counts as invalid JSON.
    const struct {
        std::string text;
        const char* says;
    } cases[] = {{"[1, 2]", "one JSON object"},
                 {"{\"UpgradeOption\": ", "not valid JSON"},
                 {"", "not valid JSON"},
                 {"{\"UpgradeOption\": " + std::string(70000, '[') + std::string(70000, ']') + "}", "nest deeper"},
                 {"{\"PlayerSpeed\": 1e400}", "not valid JSON"}};
    for (const auto& c : cases) {
        const fs::path file = Write(c.text);
        try {
            FileRemoteConfigStore store(file);
            ADD_FAILURE() << "accepted " << c.text.substr(0, 40);
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    const fs::path missing = fs::temp_directory_path() / "velmora-no-such-dir" / "remote.json";
    try {
        FileRemoteConfigStore store(missing);
        ADD_FAILURE() << "accepted a missing file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
    }
}

TEST_F(FileRemoteConfigStoreTest, AFileThatCannotBeReadSaysWhyInsteadOfCallingItBadJson) {
    // Write is called here for the path it returns, since _dir is private to the fixture and out
    // of the test's reach.
    const fs::path folder = Write("{}").parent_path() / "a-folder.json";
    fs::create_directories(folder);
    // Its folder exists, so the file itself is the only thing absent. The expected text is the
    // start of the system's own message for that.
    const fs::path missing = folder / "missing.json";
    const struct {
        fs::path file;
        const char* says;
    } cases[] = {{folder, "cannot be read: it is a folder"}, {missing, "cannot be read: No such file"}};
    for (const auto& c : cases) {
        try {
            FileRemoteConfigStore store(c.file);
            ADD_FAILURE() << "accepted " << c.file;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.file.string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace Velmora::Platform
