/*
 * Checks where the data folder lands and when the choice is refused. The fixture clears the home
 * variables and points TMPDIR at a folder of its own, so the fallback in the temporary folder can
 * be tried without touching the user's real data. Environment variables belong to the whole
 * process, which is why the old values are saved first and put back at the end. The tests cover a
 * newly made folder, things already lying under its name, and an explicit path or home that takes
 * precedence.
 */
#include "platform/app/data_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace Velmora::Platform {
namespace {

namespace fs = std::filesystem;

// Runs each test with HOME and XDG_DATA_HOME unset and the temporary folder pointed at a
// folder of its own, putting all three back afterwards.
class DataFolderWithoutHome : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "TMPDIR"}) {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt, apart from one set to an empty text, so
            // TearDown can restore either.
            _saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        // Read before TMPDIR is changed below, so it lies in the real temporary folder. The
        // process id keeps parallel runs apart, and the removal clears leftovers of an earlier
        // process with the same id.
        shared = fs::temp_directory_path() / ("velmora-data-folder-" + std::to_string(::getpid()));
        fs::remove_all(shared);
        fs::create_directories(shared);
        ::unsetenv("HOME");
        ::unsetenv("XDG_DATA_HOME");
        ::setenv("TMPDIR", shared.c_str(), 1);
        expected = shared / ("velmora-" + std::to_string(::geteuid()));
    }
    void TearDown() override {
        for (const auto& [name, value] : _saved) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
        // Gives the owner full access back, since remove_all cannot empty a folder it may not read
        // or write.
        fs::permissions(shared, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(shared);
    }

    static std::string RefusalOf() {
        try {
            DataFolder::Resolve();
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        // Returned when nothing was thrown; it contains none of the expected words, so the checks
        // fail and print it.
        return "(accepted)";
    }

    fs::path shared, expected;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

TEST_F(DataFolderWithoutHome, IsAPrivateFolderOfThisUserInTheTemporaryFolder) {
    EXPECT_EQ(DataFolder::Default(), expected);
    EXPECT_EQ(DataFolder::Resolve(), expected);
    struct stat info {};
    // lstat looks at the entry itself, where stat would follow a link and report its target.
    ASSERT_EQ(::lstat(expected.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::geteuid());
    EXPECT_EQ(DataFolder::Resolve(), expected) << "the folder made before is used again";
}

// What another user could plant under the folder's name is refused, never followed.
TEST_F(DataFolderWithoutHome, RefusesWhatItFindsUnderItsNameUnlessPrivate) {
    const fs::path target = shared / "elsewhere";
    const struct {
        const char* name;
        void (*plant)(const fs::path& at, const fs::path& target);
        const char* says;
    } cases[] = {
        {"link to a folder",
         [](const fs::path& at, const fs::path& t) {
             // The target is a folder with mode 0700, so the refusal must come from the link and
             // not from the permissions behind it.
             fs::create_directories(t);
             ::chmod(t.c_str(), 0700);
             fs::create_directory_symlink(t, at);
         },
         "symbolic link"},
        {"dangling link", [](const fs::path& at, const fs::path& t) { fs::create_symlink(t / "none", at); },
         "symbolic link"},
        {"folder open to others",
         [](const fs::path& at, const fs::path&) {
             fs::create_directory(at);
             fs::permissions(at, fs::perms::all);
         },
         "other users"},
        {"a file", [](const fs::path& at, const fs::path&) { std::ofstream(at) << "x"; }, "not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with the name free. For a link, remove_all deletes the link and leaves
        // its target, which is why the target is removed separately.
        fs::remove_all(expected);
        fs::remove_all(target);
        c.plant(expected, target);
        const std::string refusal = RefusalOf();
        EXPECT_NE(refusal.find(expected.string()), std::string::npos) << refusal;
        EXPECT_NE(refusal.find(c.says), std::string::npos) << refusal;
        EXPECT_NE(refusal.find("--data-dir"), std::string::npos) << refusal;
        EXPECT_FALSE(fs::exists(target / "prefs.json"));
    }
}

TEST_F(DataFolderWithoutHome, AFolderNamedOrAHomeIsUsedAsBefore) {
    EXPECT_EQ(DataFolder::Resolve(shared / "named" / "deeper"), shared / "named" / "deeper");
    EXPECT_TRUE(fs::is_directory(shared / "named" / "deeper"));
    ::setenv("HOME", (shared / "home").c_str(), 1);
    // HOME is read at each Resolve, so setting it in the middle of the test is enough to move the
    // folder.
    EXPECT_EQ(DataFolder::Resolve(), shared / "home" / ".local/share/velmora");
    EXPECT_FALSE(fs::exists(expected));
}

}  // namespace
}  // namespace Velmora::Platform
