/*
 * Checks a string-keyed store that lives in one JSON file, working on real files in a temporary
 * folder that each test gets anew. Most tests write through one store object, open a second one on
 * the same path and compare, because only the second shows what reached the disk. Other tests
 * plant damaged files, leftovers or obstacles first and then look at what the constructor and
 * Flush do to the folder. The last part forks a process that flushes without pause, kills it at
 * varying moments and requires the file to hold one complete version; its steps depend on a strict
 * order of reaping, counting leftovers and reopening.
 */
#include "platform/storage/key_value_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace Velmora::Platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Binary mode keeps every byte as stored. A file that cannot be opened gives an empty string, just
// as an empty file does, so tests that care about existence check it separately.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes by explicit length so embedded NUL bytes survive. The folder must already exist; the
// stream closes on return, so a store opened next sees all the bytes.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so sorting is what lets tests compare the result
    // with a literal list.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> NamesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& name : NamesIn(folder))
        if (name.rfind(prefix, 0) == 0) found.push_back(name);
    return found;
}

// 2024-03-05 14:07:09 UTC, so the name of a moved-aside file is known in advance.
KeyValueStore::Clock FixedClock() {
    // Each call gives the same second, so two files moved aside in one folder compete for the same
    // name; the test of earlier names relies on that.
    return [] {
        return std::chrono::sys_days{std::chrono::year{2024} / std::chrono::March / 5} + 14h + 7min + 9s;
    };
}

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velmora-store-XXXXXX").string();
        // mkdtemp overwrites the XXXXXX in place, so the string must be writable and holds the
        // real folder name only after the call. A fatal failure here makes gtest skip the test
        // body.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // The overload taking an error code does not throw for file system errors, so trouble in
        // cleaning up cannot escape from TearDown.
        fs::remove_all(_folder, ec);
    }
    const fs::path& Folder() const { return _folder; }
    fs::path Prefs() const { return _folder / "prefs.json"; }

private:
    fs::path _folder;
};

// --- Round trip -------------------------------------------------------------------------

TEST_F(KeyValueStoreTest, TrickyValuesSurviveFlushAndReopenByteForByte) {
    std::string large;
    // Grows past one mebibyte (1,048,576 bytes) with quotes, backslashes and multi-byte characters
    // on each line, so escaping is exercised over a large value too.
    for (int i = 0; large.size() < (1u << 20); ++i) large += "line " + std::to_string(i) + " \"q\" \\ é 🎲\n";
    // Values with control or NUL bytes are given with their length: "before", one NUL and "after"
    // make 12 bytes, where a plain C string would end after 6.
    const std::map<std::string, std::string> values = {
        {"quotes", R"(she said "hi" and 'bye')"},
        {"backslashes", R"(C:\Users\player\ \" \\n)"},
        {"newlines", "one\ntwo\r\nthree\rfour\tfive"},
        {"controls", std::string("\x01\x02\x1f\x7f", 4)},
        {"nul inside", std::string("before\0after", 12)},
        {"unicode", "é 中文 Ελληνικά 🎰🎲 e\u0301 \u2028\u2029"},
        {"looks like json", R"({"coins": 5, "list": [1,2]})"},
        {"empty", ""},
        {"", "under the empty key"},
        {"key \"with\" quotes\n", "x"},
        {"large", large},
    };
    {
        KeyValueStore store(Prefs());
        for (const auto& [key, value] : values) store.SetString(key, value);
        // Flushed explicitly inside the scope, so the first store has written and is gone before
        // the second one reads.
        store.Flush();
    }

    const KeyValueStore reopened(Prefs());
    EXPECT_FALSE(reopened.LoadProblem().has_value()) << reopened.LoadProblem().value_or("");
    EXPECT_EQ(reopened.Count(), values.size());
    for (const auto& [key, value] : values) {
        EXPECT_TRUE(reopened.HasKey(key)) << key;
        // Compared inside EXPECT_TRUE so that a mismatch reports the key rather than printing a
        // megabyte of text twice.
        EXPECT_TRUE(reopened.GetString(key, "<missing>") == value) << "value under \"" << key << "\" changed";
    }

    // Anything that reads JSON sees the same object, and the file is compact.
    const std::string bytes = ReadBytes(Prefs());
    EXPECT_EQ(nlohmann::json::parse(bytes), nlohmann::json(values));
    // dump() without an argument adds no whitespace. Comparing bytes also fixes the key order,
    // which in nlohmann's default object is sorted.
    EXPECT_TRUE(bytes == nlohmann::json(values).dump()) << "not written compactly";
}

TEST_F(KeyValueStoreTest, NumbersReadBackExactlyAndFallBackToTheDefault) {
    {
        KeyValueStore store(Prefs());
        store.SetInt("min", std::numeric_limits<int>::min());
        store.SetInt("coins", 1250);
        store.SetFloat("tenth", 0.1f);
        // The smallest positive float is lost if the number is written with too few digits or
        // rounded to zero on reading, so it tests the text form at its limit.
        store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        store.SetFloat("volume", -0.75f);
        store.SetString("word", "12abc");
        store.SetString("huge", "99999999999");
        store.SetString("blank", "");
        store.Flush();
    }
    const KeyValueStore store(Prefs());
    EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetInt("coins"), 1250);
    // A number set with SetInt is readable as its decimal text, which shows that numbers and
    // strings share one form.
    EXPECT_EQ(store.GetString("coins"), "1250");
    EXPECT_EQ(store.GetFloat("tenth"), 0.1f);
    EXPECT_EQ(store.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store.GetFloat("volume"), -0.75f);

    // A value must be a number as a whole: "12abc" gives the default, not 12. An empty value and
    // an absent key fall back too.
    const struct { const char* key; } notNumbers[] = {{"word"}, {"huge"}, {"blank"}, {"absent"}};
    for (const auto& c : notNumbers) {
        EXPECT_EQ(store.GetInt(c.key, -7), -7) << c.key;
        // 99999999999 is beyond int's maximum of 2147483647, so GetInt falls back, yet it is
        // within float's range and GetFloat returns it. The std::string makes this a comparison of
        // text instead of pointers.
        EXPECT_EQ(store.GetFloat(c.key, 2.5f), c.key == std::string("huge") ? 99999999999.0f : 2.5f) << c.key;
    }
    EXPECT_EQ(store.GetString("absent", "fallback"), "fallback");
}

TEST_F(KeyValueStoreTest, TextThatIsNotUtf8IsRefusedNamingTheKey) {
    // Each sequence breaks a different UTF-8 rule: C0 AF spells a slash in two bytes, ED A0 80
    // encodes the surrogate U+D800, F4 90 80 80 would be U+110000, and E2 82 is a euro sign
    // without its third byte.
    const struct { const char* name; std::string bytes; } cases[] = {
        {"stray byte", "ok\xff"},
        {"lone continuation", "\x80"},
        {"overlong slash", "\xc0\xaf"},
        {"encoded surrogate", "\xed\xa0\x80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80"},
        {"cut short", "euro \xe2\x82"},
    };
    KeyValueStore store(Prefs());
    // A good value goes in first, so each refused write can be shown to leave the old value in
    // place.
    store.SetString("nickname", "Ada");
    for (const auto& c : cases) {
        try {
            store.SetString("nickname", c.bytes);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("\"nickname\""), std::string::npos) << c.name << ": " << e.what();
        }
        EXPECT_THROW(store.SetString(c.bytes, "x"), std::invalid_argument) << c.name << " as a key";
        EXPECT_EQ(store.GetString("nickname"), "Ada") << c.name;
        // The count stays at 1 because neither the refused value nor the refused key may leave an
        // entry behind.
        EXPECT_EQ(store.Count(), 1u) << c.name;
    }
    store.Flush();
    EXPECT_EQ(KeyValueStore(Prefs()).GetString("nickname"), "Ada");
}

// --- Only Flush writes ------------------------------------------------------------------

TEST_F(KeyValueStoreTest, NothingReachesDiskBeforeFlushAndTheFolderIsCreatedThen) {
    // Two folder levels are absent, so Flush has to create the whole path and not just the last
    // folder.
    const fs::path file = Folder() / "profile" / "slot" / "prefs.json";
    KeyValueStore store(file);
    EXPECT_FALSE(store.LoadProblem().has_value());
    store.SetString("level", "3");
    store.SetInt("coins", 40);
    EXPECT_FALSE(fs::exists(Folder() / "profile"));
    // A second store on the same path sees only the disk, so zero entries means the two values
    // above are still in memory alone.
    EXPECT_EQ(KeyValueStore(file).Count(), 0u);

    store.Flush();
    // These changes come after the flush and are never flushed, so the reopened store must still
    // show level 3 and 40 coins.
    store.SetString("level", "4");
    store.DeleteKey("coins");

    const KeyValueStore reopened(file);
    EXPECT_EQ(reopened.GetString("level"), "3");
    EXPECT_EQ(reopened.GetInt("coins"), 40);
    EXPECT_EQ(NamesIn(file.parent_path()), std::vector<std::string>{"prefs.json"});
}

TEST_F(KeyValueStoreTest, DeletionsPersistOnceFlushed) {
    {
        KeyValueStore store(Prefs());
        for (const char* key : {"a", "b", "c"}) store.SetString(key, key);
        store.Flush();
        store.DeleteKey("b");
        // Deleting a key that is not there must be harmless and must not disturb the flush that
        // follows.
        store.DeleteKey("never there");
        store.Flush();
    }
    {
        KeyValueStore store(Prefs());
        EXPECT_TRUE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_TRUE(store.HasKey("c"));
        store.DeleteAll();
        EXPECT_EQ(store.Count(), 0u);
        store.Flush();
    }
    const KeyValueStore store(Prefs());
    EXPECT_FALSE(store.LoadProblem().has_value());
    EXPECT_EQ(store.Count(), 0u);
    // An emptied store is written as an empty object. A file of zero bytes would count as damaged
    // at the next start, as the cases further down show.
    EXPECT_EQ(ReadBytes(Prefs()), "{}");
}

// --- Damaged files ----------------------------------------------------------------------

TEST_F(KeyValueStoreTest, UnreadableFileIsMovedAsideIntactAndNeverWrittenOver) {
    // Two kinds of damage: text that does not parse, and valid JSON of the wrong shape. The top
    // level must be an object and its values must be strings, so a bare 120 is refused while the
    // text "120" is accepted. The last column is a piece of text the problem message must contain.
    const struct { const char* name; std::string bytes; const char* reason; } cases[] = {
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\xff junk", 16), "not valid JSON"},
        {"empty file", "", "not valid JSON"},
        {"truncated", R"({"coins":"120","level":"4)", "not valid JSON"},
        {"array", R"(["coins","120"])", "array"},
        {"number value", R"({"level":"4","coins":120})", "\"coins\""},
        {"nested object", R"({"settings":{"sound":"on"}})", "\"settings\""},
        {"null document", "null", "null"},
        {"bad utf-8 inside", "{\"name\":\"\xff\"}", "not valid JSON"},
        {"nested 70000 deep", "{\"a\":" + std::string(70000, '[') + std::string(70000, ']') + "}", "nest deeper"},
        {"number past double's range", R"({"PreferencesData": 1e400})", "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder per case keeps the name lists separate; the case name becomes a folder name, so
        // it must not contain a slash.
        const fs::path folder = Folder() / c.name;
        fs::create_directories(folder);
        const fs::path file = folder / "prefs.json";
        const fs::path aside = folder / "prefs.json.corrupt-20240305-140709";
        WriteBytes(file, c.bytes);

        KeyValueStore store(file, FixedClock());
        // Has to be an ASSERT, since the next line dereferences the optional.
        ASSERT_TRUE(store.LoadProblem().has_value());
        const std::string& problem = *store.LoadProblem();
        EXPECT_NE(problem.find(file.string()), std::string::npos) << problem;
        EXPECT_NE(problem.find(aside.string()), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
        EXPECT_EQ(store.Count(), 0u);
        // The move happens while the store is constructed, before any value is set or flushed.
        EXPECT_FALSE(fs::exists(file));
        EXPECT_TRUE(ReadBytes(aside) == c.bytes);

        store.SetString("level", "1");
        store.Flush();
        // The flush takes the original name again and must leave the bytes set aside untouched.
        EXPECT_TRUE(ReadBytes(aside) == c.bytes);
        EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"prefs.json", "prefs.json.corrupt-20240305-140709"}));

        const KeyValueStore reopened(file, FixedClock());
        // The problem belongs to one load only: with a valid file now under the original name, the
        // next store reports nothing.
        EXPECT_FALSE(reopened.LoadProblem().has_value()) << reopened.LoadProblem().value_or("");
        EXPECT_EQ(reopened.GetString("level"), "1");
    }
}

TEST_F(KeyValueStoreTest, MovedAsideNameNeverReplacesAnEarlierOne) {
    const std::string stamp = "prefs.json.corrupt-20240305-140709";
    WriteBytes(Folder() / stamp, "first");
    WriteBytes(Folder() / (stamp + "-1"), "second");
    WriteBytes(Prefs(), "third");

    // The plain stamp and the one ending in -1 are taken, so the third file must end in -2, and
    // constructing the store is enough to move it.
    const KeyValueStore store(Prefs(), FixedClock());
    ASSERT_TRUE(store.LoadProblem().has_value());
    EXPECT_NE(store.LoadProblem()->find(stamp + "-2"), std::string::npos) << *store.LoadProblem();
    EXPECT_EQ(ReadBytes(Folder() / stamp), "first");
    EXPECT_EQ(ReadBytes(Folder() / (stamp + "-1")), "second");
    EXPECT_EQ(ReadBytes(Folder() / (stamp + "-2")), "third");
}

// Marks a file immutable, which stops even root from renaming it, and clears the mark again.
class ImmutableFile {
public:
    explicit ImmutableFile(const fs::path& file) : _fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {
        int flags = 0;
        // The current flags are read first so that setting or clearing this one leaves the others
        // as they were. If opening or either call fails, _set stays false and the test can skip.
        if (_fd >= 0 && ::ioctl(_fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            _set = ::ioctl(_fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
    }
    ~ImmutableFile() { Release(); }
    // A copy would close the same descriptor a second time, so there is exactly one owner.
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;
    bool Set() const { return _set; }
    // May be called twice, as the test does by hand before the destructor does it again: resetting
    // _set and _fd turns the second call into nothing. The mark has to be gone before TearDown, or
    // the folder could not be deleted.
    void Release() {
        int flags = 0;
        if (_set && ::ioctl(_fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(_fd, FS_IOC_SETFLAGS, &flags);
        }
        _set = false;
        if (_fd >= 0) ::close(_fd);
        _fd = -1;
    }

private:
    int _fd;
    bool _set = false;
};

TEST_F(KeyValueStoreTest, UnreadableFileThatCannotBeMovedAsideBlocksFlushUntilItCan) {
    const std::string bytes = "coins=120";
    WriteBytes(Prefs(), bytes);
    ImmutableFile stuck(Prefs());
    if (!stuck.Set()) GTEST_SKIP() << "this file system or user cannot mark files immutable";

    KeyValueStore store(Prefs(), FixedClock());
    ASSERT_TRUE(store.LoadProblem().has_value());
    EXPECT_NE(store.LoadProblem()->find("could not move it aside"), std::string::npos) << *store.LoadProblem();
    EXPECT_EQ(store.Count(), 0u);
    store.SetString("level", "2");
    try {
        store.Flush();
        ADD_FAILURE() << "flushed over a file it could not read";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(Prefs().string()), std::string::npos) << e.what();
    }
    // The failed flush must leave both the unreadable bytes and the folder listing as they were,
    // with no temporary file beside them.
    EXPECT_EQ(ReadBytes(Prefs()), bytes);
    EXPECT_EQ(NamesIn(Folder()), std::vector<std::string>{"prefs.json"});

    stuck.Release();
    // The same store tries the move again on this flush and then writes the level set before the
    // failure, so the failed attempt lost nothing.
    store.Flush();
    EXPECT_EQ(ReadBytes(Folder() / "prefs.json.corrupt-20240305-140709"), bytes);
    EXPECT_EQ(KeyValueStore(Prefs()).GetString("level"), "2");
}

TEST_F(KeyValueStoreTest, LeftoversOfAnInterruptedFlushAreRemovedUnlessTheirWriterLives) {
    // Gets a process id that belonged to a real process but is no longer in use: the child exits
    // at once and waitpid reaps it. Until then the id would still be held by a zombie.
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);

    WriteBytes(Prefs(), R"({"level":"7"})");
    const std::string deadWriter = "prefs.json.tmp-" + std::to_string(gone);
    // The parent of the test process stands for another writer that is still running, so the file
    // carrying its id must stay.
    const std::string liveWriter = "prefs.json.tmp-" + std::to_string(::getppid());
    WriteBytes(Folder() / "prefs.json.tmp", R"({"level":"8)");
    WriteBytes(Folder() / deadWriter, R"({"lev)");
    WriteBytes(Folder() / liveWriter, R"({"level":)");
    WriteBytes(Folder() / "other.json.tmp", "not ours");

    const KeyValueStore store(Prefs());
    EXPECT_FALSE(store.LoadProblem().has_value()) << store.LoadProblem().value_or("");
    EXPECT_EQ(store.GetString("level"), "7");
    // A temporary name with no id and one with a dead id are removed; one with a live id and one
    // that belongs to another file are kept.
    EXPECT_EQ(NamesIn(Folder()), (std::vector<std::string>{"other.json.tmp", "prefs.json", liveWriter}));
}

TEST_F(KeyValueStoreTest, MissingFileIsAnEmptyStoreWithoutProblem) {
    const KeyValueStore store(Prefs());
    EXPECT_FALSE(store.LoadProblem().has_value());
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_TRUE(NamesIn(Folder()).empty());
}

// --- Flush failures ---------------------------------------------------------------------

TEST_F(KeyValueStoreTest, FlushThatCannotWriteThrowsNamingThePathAndKeepsTheValues) {
    // Both obstacles stop root as well, which permission bits would not: a regular file where a
    // folder is needed, and a name of 305 bytes where Linux file systems commonly allow 255.
    WriteBytes(Folder() / "blocker", "a file where the profile folder should be");
    const struct { const char* name; fs::path file; const char* osError; } cases[] = {
        {"folder is a file", Folder() / "blocker" / "prefs.json", "Not a directory"},
        {"name too long", Folder() / (std::string(300, 'p') + ".json"), "File name too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeyValueStore store(c.file);
        EXPECT_FALSE(store.LoadProblem().has_value()) << store.LoadProblem().value_or("");
        store.SetString("level", "5");
        // The second attempt shows that a failed flush leaves the change pending; a store that
        // marked it as written would return quietly here.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                store.Flush();
                ADD_FAILURE() << "flush succeeded";
            } catch (const std::runtime_error& e) {
                const std::string message = e.what();
                EXPECT_NE(message.find(c.file.string()), std::string::npos) << message;
                EXPECT_NE(message.find(c.osError), std::string::npos) << message;
            }
        }
        EXPECT_EQ(store.GetString("level"), "5");
        EXPECT_EQ(store.Count(), 1u);
    }
    // No temporary file or half-made folder may remain from the four failed attempts.
    EXPECT_EQ(NamesIn(Folder()), std::vector<std::string>{"blocker"});
}

// The browser keeps the profile by mirroring each flush's text: it must be exactly what the
// file holds, after every flush that reached the file, and never after one that failed.
TEST_F(KeyValueStoreTest, FlushListenerHearsTheFileTextOfEverySuccessfulFlushOnly) {
    // Declared before the store, so it outlives the listener that refers to it.
    std::vector<std::string> heard;
    KeyValueStore store(Prefs());
    store.SetFlushListener([&](const std::string& text) { heard.push_back(text); });
    store.SetString("level", "3");
    store.SetString("quote", "\"é\"");
    EXPECT_TRUE(heard.empty()) << "heard before any flush";
    store.Flush();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard.back(), ReadBytes(Prefs()));
    store.DeleteKey("quote");
    store.Flush();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard.back(), ReadBytes(Prefs()));

    // Written back before a start, the heard text is the whole store again.
    fs::remove(Prefs());
    // Writes the heard text as the file itself, which shows it is enough to rebuild the store,
    // including the absence of the deleted key.
    WriteBytes(Prefs(), heard.back());
    const KeyValueStore restored(Prefs());
    EXPECT_FALSE(restored.LoadProblem().has_value());
    EXPECT_EQ(restored.GetString("level"), "3");
    EXPECT_FALSE(restored.HasKey("quote"));

    WriteBytes(Folder() / "blocker", "a file where the profile folder should be");
    KeyValueStore failing(Folder() / "blocker" / "prefs.json");
    bool failedHeard = false;
    failing.SetFlushListener([&](const std::string&) { failedHeard = true; });
    failing.SetString("level", "5");
    EXPECT_THROW(failing.Flush(), std::runtime_error);
    EXPECT_FALSE(failedHeard);
}

// --- Crash safety -----------------------------------------------------------------------

// What a flush burst writes for version n: sizes swing between a few bytes and several
// kilobytes so consecutive files differ in length, and the text carries quotes, escapes and
// multi-byte characters.
std::string Payload(int n) {
    // The result depends on n alone, so the parent can recompute what the child wrote. For n = 1,
    // 7919 % 600 is 119, giving 120 copies; for n = 2 it is 239. At most 40 rounds of 2000
    // versions reach n = 80000, whose product with 7919 still fits an int.
    const std::string unit = std::to_string(n) + "\"\\\né|";
    std::string text;
    for (int i = 0, count = 1 + (n * 7919) % 600; i < count; ++i) text += unit;
    return text;
}

// Runs in the forked child: flush version after version, starting from what is on disk.
// Tells the parent through `ready` once the first new version is safely written.
[[noreturn]] void FlushBurst(const fs::path& file, int ready) {
    // Each path ends in _exit, so the forked copy never returns into gtest. The status tells the
    // parent what went wrong: 3 for a load problem, 4 for a failed pipe write, 2 for an exception.
    try {
        KeyValueStore store(file);
        if (store.LoadProblem()) ::_exit(3);
        // Continuing from the number on disk makes versions rise across rounds, which is what lets
        // the parent notice a lost one.
        int n = store.GetInt("n", 0);
        for (int i = 0; i < 2000; ++i) {
            ++n;
            store.SetInt("n", n);
            store.SetString("payload", Payload(n));
            // The key comes and goes with the version, so a mixture of two versions shows up as a
            // wrong set of keys and not only as wrong text.
            if (n % 3 == 0)
                store.SetString("extra", Payload(n / 3));
            else
                store.DeleteKey("extra");
            store.Flush();
            // Written only after the first Flush has returned, so a parent that has read this byte
            // may demand a version newer than the last round's.
            if (i == 0 && ::write(ready, "1", 1) != 1) ::_exit(4);
        }
        ::_exit(0);
    } catch (...) {
        ::_exit(2);
    }
}

TEST_F(KeyValueStoreTest, KillDuringFlushesLeavesOneWholeVersion) {
    // The fixed seed repeats the same delays on each run, though where a kill lands still depends
    // on scheduling.
    std::mt19937 random(0x5eed);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    int lastVersion = 0;
    int killsWithTemporaryLeft = 0;

    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            FlushBurst(Prefs(), pipeFds[1]);
        }
        ::close(pipeFds[1]);
        char byte = 0;
        // Blocks until the child reports. The parent has closed its own writing end, so a child
        // that dies early ends the read with 0 instead of hanging it.
        const ssize_t got = ::read(pipeFds[0], &byte, 1);
        ::close(pipeFds[0]);
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Reaping comes before the other checks, so the status is there for their messages and the
        // child's id is free when the store below judges its leftovers.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_EQ(got, 1) << "the child stopped before its first flush, status " << status;
        // A child that got through all its flushes before the signal and exited with 0 is also
        // accepted.
        ASSERT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "child status " << status;

        // Must be counted before the store is opened, because its constructor removes such
        // leftovers.
        if (!NamesStartingWith(Folder(), "prefs.json.tmp").empty()) ++killsWithTemporaryLeft;

        const KeyValueStore store(Prefs());
        ASSERT_FALSE(store.LoadProblem().has_value()) << *store.LoadProblem();
        const int n = store.GetInt("n", -1);
        // The child flushed at least one version beyond the previous round's before it was killed,
        // so an equal or lower number means a finished flush was undone.
        ASSERT_GT(n, lastVersion) << "a version that was already on disk went missing";
        ASSERT_TRUE(store.GetString("payload") == Payload(n)) << "payload does not belong to version " << n;
        // Version 6 must hold n, payload and an extra equal to Payload(2), three keys in all;
        // version 7 must hold only the first two.
        if (n % 3 == 0) {
            ASSERT_TRUE(store.GetString("extra") == Payload(n / 3)) << "extra does not belong to version " << n;
            ASSERT_EQ(store.Count(), 3u);
        } else {
            ASSERT_EQ(store.Count(), 2u) << "keys of another version in version " << n;
        }
        EXPECT_EQ(NamesIn(Folder()), std::vector<std::string>{"prefs.json"});
        lastVersion = n;
    }
    // Otherwise every kill landed between flushes and the test proved nothing about them.
    EXPECT_GT(killsWithTemporaryLeft, 0);
    // Recorded in gtest's report, so a run shows how many kills really struck in the middle of a
    // flush.
    RecordProperty("KillsMidFlush", killsWithTemporaryLeft);
    RecordProperty("VersionsWritten", lastVersion);
}

}  // namespace
}  // namespace Velmora::Platform
