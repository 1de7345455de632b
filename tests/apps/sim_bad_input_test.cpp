// The built velmora-sim fed bad input from outside: options, remote values, data folders
// and stored profiles. Every case must end in a clear error naming what was wrong and
// where, or in a sane fallback that plays on; never a crash, a hang or a lost profile.
#include "tests/program_run.h"
#include "tests/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace Velmora::Testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Sim hands this limit to RunProgram for each single run, not for a whole test. Four runs may
// share the machine at once, so leave room for that when lowering it.
constexpr double RunLimitSeconds = 60;  // one level takes well under a second

// The wrong-kind test writes one value under each of these keys and then searches the log for each
// of them, so a key left out here goes untested there. The takenAsGiven lists are matched by
// string equality and must repeat the spelling exactly, version suffixes included.
const std::vector<std::string> RemoteKeys = {
    "UpgradePrices",  "Interstitial", "LevelOrder_v1.7.0",          "WorldOrder_v1.5.0",
    "SlotMachine",    "ChallengeOfferPopup", "PlayerSpeed",         "LevelReportRewardedMultiplier",
    "UpgradeOption",  "UpgradeButtonRewardedVideoOption", "UseLuckUpgradeOnSlotMachine", "ShowChallengeOffers"};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Makes the missing parent folders first, so a case can place a prefs.json in a data folder that
// does not exist yet. Binary mode and the string's own length keep odd bytes, even a leading zero
// byte, as they are. The stream is a temporary, so it is closed at the end of the statement,
// before a run can open the file.
void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// What the game logged while it ran: the crash reporter's log keeps the game's diagnostics.
std::string LoggedMessages(const fs::path& dataDir) {
    std::string all;
    // With no log file the loop reads nothing and the result is empty: a check that a key was
    // named then fails, while a check that a key was not named passes.
    std::ifstream in(dataDir / "crash_log.jsonl");
    for (std::string line; std::getline(in, line);) {
        try {
            const json record = json::parse(line);
            // Calling value() on a record that is not an object, or finding a member that is not a
            // string, throws a json exception too, so such a line ends in the handler below like
            // one that does not parse.
            if (record.value("event", "") == "log") all += record.value("message", "") + "\n";
        } catch (const json::exception&) {
            // The raw line is kept instead of dropped, so it shows up in failure messages and its
            // text can still match a search.
            all += "(unreadable log line) " + line + "\n";
        }
    }
    return all;
}

// The level number the profile in `dataDir` holds, or -1 when there is none to read.
int StoredLevel(const fs::path& dataDir) {
    try {
        const json store = json::parse(ReadWhole(dataDir / "prefs.json"));
        // The store is an object whose PreferencesData member is a string that itself holds JSON,
        // hence the second parse. Any step that throws gives -1, which equals none of the levels
        // the tests expect (2, 3 or 4).
        return json::parse(store.at("PreferencesData").get<std::string>()).at("LevelIndex").get<int>();
    } catch (const std::exception&) {
        return -1;
    }
}

// True when some file of the folder holds exactly `bytes`, or some value of its store does.
bool KeptSomewhere(const fs::path& dataDir, const std::string& bytes) {
    // Looks only at files directly in the folder, not in its subfolders. Each file is first
    // compared whole, which finds a store moved aside under whatever name.
    for (const auto& entry : fs::directory_iterator(dataDir)) {
        if (!entry.is_regular_file()) continue;
        const std::string content = ReadWhole(entry.path());
        if (content == bytes) return true;
        // rfind with position 0 asks whether the name starts with "prefs.json", so
        // "prefs.json.old" is searched as a store and "old-prefs.json" is not. The second was
        // still compared whole above.
        if (entry.path().filename().string().rfind("prefs.json", 0) != 0) continue;
        // A file moved aside often holds text that does not parse. The exception is swallowed so
        // that the search goes on to the next file.
        try {
            const json store = json::parse(content);
            // The values are compared after parsing because the store file holds them escaped: a
            // profile text full of quotes would not be found by searching the raw bytes.
            for (const auto& [key, value] : store.items())
                if (value.is_string() && value.get_ref<const std::string&>() == bytes) return true;
        } catch (const json::exception&) {
        }
    }
    return false;
}

class SimBadInput : public ::testing::Test {
protected:
    // `scratch` names the folder under "runs" that is handed to RunProgram. Runs going side by
    // side each pass their own case name, so they do not share one; the loops that run one case
    // after another reuse a single name.
    ProgramRun Sim(const std::vector<std::string>& args, const std::string& scratch) {
        return RunProgram(VELMORA_SIM_PATH, args, root.Path() / "runs" / scratch, RunLimitSeconds);
    }
    // A data folder with a profile from one played level, for cases that must keep it.
    fs::path PlayedDataDir(const std::string& name) {
        const fs::path dir = root.Path() / name;
        const ProgramRun run = Sim({"--levels", "1", "--seed", "3", "--data-dir", dir.string()}, name + "-first");
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns a path. The caller therefore goes on even when this first run
        // failed.
        EXPECT_TRUE(run.Exited() && run.exitCode == 0) << run.Describe();
        return dir;
    }

    // GoogleTest builds a new fixture object for each test, so folder names need to be unique only
    // within one test. The side-by-side jobs read this member from other threads, so it must not
    // be changed while they run.
    TempFolder root;
};

// Runs `jobs` side by side, a few at a time, in their order.
template <typename Job>
auto RunSideBySide(std::vector<Job>& jobs) {
    using Result = decltype(jobs.front()());
    // The result type comes from decltype, which does not call the job, so an empty list is fine
    // and gives an empty result.
    std::vector<Result> results;
    constexpr size_t AtOnce = 4;
    // Works in batches, each waiting for its slowest job before the next one starts. Ten jobs
    // start at 0, 4 and 8 and run as 4, 4 and 2.
    for (size_t start = 0; start < jobs.size(); start += AtOnce) {
        std::vector<std::future<Result>> running;
        // launch::async makes each job start on its own thread. Under the default policy the
        // library may put a job off until get() is called, and the jobs would then run one after
        // another.
        for (size_t i = start; i < std::min(jobs.size(), start + AtOnce); ++i)
            running.push_back(std::async(std::launch::async, jobs[i]));
        // Results are collected in launch order, whichever job ends first, so results[i] belongs
        // to jobs[i]; the tests rely on this to pair a result with its case. If get() rethrows a
        // job's exception, the remaining futures still wait for their jobs when destroyed, so no
        // job outlives the fixture it points to.
        for (auto& r : running) results.push_back(r.get());
    }
    return results;
}

TEST_F(SimBadInput, BadOptionsAreRefusedNamingTheOptionBeforeAnythingIsWritten) {
    const struct {
        std::vector<std::string> args;
        // Either the option or the bad value itself, whichever the message has to contain. "3x"
        // demands that the whole text is a number, not just its start, and the row of twenty nines
        // is more than 64 bits can hold.
        std::string named;
    } cases[] = {
        {{"--levle", "3"}, "--levle"},
        {{"-x"}, "-x"},
        {{"--levels"}, "--levels"},
        {{"--seed"}, "--seed"},
        {{"--data-dir"}, "--data-dir"},
        {{"--remote-config"}, "--remote-config"},
        {{"--levels", "-1"}, "--levels"},
        {{"--levels", "0"}, "--levels"},
        {{"--levels", "abc"}, "abc"},
        {{"--levels", "3x"}, "3x"},
        {{"--levels", "99999999999999999999"}, "--levels"},
        {{"--seed", "abc"}, "abc"},
        {{"--seed", "-4"}, "--seed"},
        {{"--bot", "clever"}, "clever"},
        {{"--claim", ""}, "--claim"},
        {{"--max-seconds", "nan"}, "--max-seconds"},
        {{"--max-seconds", "-5"}, "--max-seconds"},
    };
    for (const auto& c : cases) {
        // One path serves all the cases because none of them may create it. If one does, the cases
        // after it fail the last check as well.
        const fs::path dataDir = root.Path() / "never-made";
        // A usable data folder comes first, so the refusal has to be about the case's own words.
        // The "--data-dir" case thus gives the option twice, the second time without a value.
        std::vector<std::string> args = {"--data-dir", dataDir.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = Sim(args, "options");
        const std::string shown = c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : "");
        // Exit code 2 stands for a bad command line; the tests below expect 1 when the options are
        // fine but a file or folder they point to is not usable.
        EXPECT_TRUE(run.Exited() && run.exitCode == 2) << shown << ": " << run.Describe();
        EXPECT_TRUE(Contains(run.err, c.named)) << shown << ": " << run.err;
        EXPECT_TRUE(Contains(run.err, "usage:")) << shown << ": " << run.err;
        EXPECT_FALSE(fs::exists(dataDir)) << shown << " made the data folder before refusing";
    }
}

TEST_F(SimBadInput, AnUnusableRemoteValuesFileStopsTheStartNamingTheFileAndKeepsTheProfile) {
    const fs::path dataDir = PlayedDataDir("profile");
    const std::string profileBefore = ReadWhole(dataDir / "prefs.json");
    const fs::path folder = root.Path() / "remote";
    // Makes "remote" and, inside it, a folder with a file's name for the a-folder.json case.
    fs::create_directories(folder / "a-folder.json");
    const struct {
        std::string name;
        // An empty string is not the same as "-": it writes a file of zero bytes. The binary case
        // gives its length of 4 because a plain literal would end at its leading zero byte.
        std::string bytes;  // absent file when "-"
        // The text expected in the message. 1e400 is well-formed, but it is above the largest
        // double, about 1.8e308, and so is expected to be refused as not valid JSON.
        std::string says;
    } cases[] = {
        {"missing.json", "-", "cannot be read"},
        {"a-folder.json", "-", "cannot be read: it is a folder"},
        {"empty.json", "", "not valid JSON"},
        {"spaces.json", " \n\t ", "not valid JSON"},
        {"text.json", "PlayerSpeed = 12", "not valid JSON"},
        {"cut.json", R"({"PlayerSpeed": 12, "SlotMachine": "{)", "not valid JSON"},
        {"trailing.json", R"({"PlayerSpeed": 12} {})", "not valid JSON"},
        {"binary.json", std::string("\x00\xff\xfe{", 4), "not valid JSON"},
        {"array.json", R"([{"PlayerSpeed": 12}])", "not array"},
        {"string.json", R"("PlayerSpeed")", "not string"},
        {"number.json", "12", "not number"},
        {"null.json", "null", "not null"},
        {"huge-number.json", R"({"PlayerSpeed": 1e400})", "not valid JSON"},
        {"deep.json", std::string(5000, '[') + std::string(5000, ']'), "not valid JSON"},
    };
    for (const auto& c : cases) {
        const fs::path file = folder / c.name;
        if (c.bytes != "-") Write(file, c.bytes);
        const ProgramRun run =
            Sim({"--levels", "1", "--data-dir", dataDir.string(), "--remote-config", file.string()}, "remote");
        EXPECT_TRUE(run.Exited() && run.exitCode == 1) << c.name << ": " << run.Describe();
        EXPECT_TRUE(Contains(run.err, file.string())) << c.name << " is not named: " << run.err;
        EXPECT_TRUE(Contains(run.err, c.says)) << c.name << ": " << run.err;
        // Compared byte for byte, so even a rewrite with the same meaning counts as a change. All
        // the cases share this folder, so one case that alters the profile makes the later ones
        // fail here too.
        EXPECT_EQ(ReadWhole(dataDir / "prefs.json"), profileBefore) << c.name << " changed the stored profile";
    }
}

// Every key the game reads, all at once set to one kind of JSON value. Where the kind is
// not what the key takes (or is out of its range) the game plays on with its built-in
// value and logs a line naming the key.
TEST_F(SimBadInput, RemoteValuesOfTheWrongKindFallBackToTheBuiltInOnesNamingEachKey) {
    const std::vector<std::string> jsonTextKeys(RemoteKeys.begin(), RemoteKeys.begin() + 6);
    const struct {
        std::string name;
        // The two extreme whole numbers are parsed from text, which keeps them as 64-bit integers;
        // the most negative one cannot be written as a plain C++ literal, because its digits
        // without the sign do not fit a signed 64-bit type.
        json value;
        // A key not listed here must be logged. For 2.5 only PlayerSpeed is listed, so the other
        // eleven keys must each be named.
        std::vector<std::string> takenAsGiven;  // keys for which the value is sound
    } kinds[] = {
        {"null", nullptr, {}},
        {"true", true, {"UseLuckUpgradeOnSlotMachine", "ShowChallengeOffers"}},
        {"text", "abc", {}},
        {"empty-text", "", {}},
        {"empty-array", json::array(), {}},
        {"array", json::array({1, 2, 3}), {}},
        // An object stands for its JSON text; members the game does not know are left alone.
        {"object", json::object({{"a", 1}}),
         {"Interstitial", "LevelOrder_v1.7.0", "WorldOrder_v1.5.0", "SlotMachine", "ChallengeOfferPopup"}},
        {"fraction", 2.5, {"PlayerSpeed"}},
        {"negative", -5, {}},
        {"zero", 0, {"UpgradeOption", "UpgradeButtonRewardedVideoOption"}},
        {"huge", 1e300, {}},
        {"huge-whole", json::parse("18446744073709551615"), {}},
        {"most-negative", json::parse("-9223372036854775808"), {}},
    };
    std::vector<std::function<std::pair<ProgramRun, fs::path>()>> jobs;
    for (const auto& kind : kinds) {
        json file = json::object();
        for (const auto& key : RemoteKeys) file[key] = kind.value;
        const fs::path remote = root.Path() / ("remote-" + kind.name + ".json");
        Write(remote, file.dump());
        // Each kind gets a fresh folder: runs going at once must not share a profile, and the
        // level checked below counts up from a new one.
        const fs::path dataDir = root.Path() / ("data-" + kind.name);
        // Paths and name are captured by value because the loop's variables are gone by the time
        // the job runs. `this` may stay a pointer, since the jobs end before the test body does.
        jobs.push_back([this, remote, dataDir, name = kind.name] {
            return std::pair(Sim({"--levels", "2", "--seed", "5", "--data-dir", dataDir.string(), "--remote-config",
                                  remote.string()},
                                 name),
                             dataDir);
        });
    }
    const auto results = RunSideBySide(jobs);
    for (size_t i = 0; i < results.size(); ++i) {
        const auto& kind = kinds[i];
        const auto& [run, dataDir] = results[i];
        ASSERT_TRUE(run.Exited() && run.exitCode == 0) << kind.name << ": " << run.Describe();
        // A new profile starts at level 1, so two finished levels leave 3 stored.
        EXPECT_EQ(StoredLevel(dataDir), 3) << kind.name << ": two levels were not played and stored";
        const std::string log = LoggedMessages(dataDir);
        for (const auto& key : RemoteKeys) {
            const bool sound =
                std::find(kind.takenAsGiven.begin(), kind.takenAsGiven.end(), key) != kind.takenAsGiven.end();
            // Checks both directions. For the value true, PlayerSpeed must be in the log and
            // ShowChallengeOffers must not. The quotes in the searched text tie the match to the
            // complete key name.
            EXPECT_EQ(Contains(log, "Remote value '" + key + "'"), !sound)
                << kind.name << " under " << key << (sound ? " was taken as given yet logged" : " is not named")
                << "\n" << log;
        }
    }
}

// The keys holding JSON text, with text whose members are of the wrong kind, empty or out
// of range: the level still plays to its end and the next one comes.
TEST_F(SimBadInput, RemoteJsonTextWithBrokenMembersStillPlaysLevelAfterLevel) {
    const struct {
        std::string name;
        // The JSON library reads a braced list of pairs that each begin with a string as an
        // object, so a case may set one key or several. Each value is a string holding JSON, which
        // dump() escapes when the file is written.
        json values;
        bool named;  // the game must log the key (false: the text is odd but usable)
    } cases[] = {
        {"prices-wrong-kinds", {{"UpgradePrices", R"({"luck":"x","token":null,"income":{}})"}}, true},
        {"prices-empty", {{"UpgradePrices", R"({"luck":[],"token":[],"income":[]})"}}, false},
        {"prices-negative-huge", {{"UpgradePrices", R"({"luck":[-1,-2],"token":[1e300],"income":[9223372036854775807]})"}}, true},
        {"interstitial-wrong", {{"Interstitial", R"({"Interval":"soon","StartShowingFromLevel":[]})"}}, true},
        {"interstitial-negative", {{"Interstitial", R"({"Interval":-30,"StartShowingFromLevel":-4})"}}, false},
        {"level-order-empty", {{"LevelOrder_v1.7.0", R"({"Normal":[],"Recurring":[]})"}}, false},
        {"level-order-wrong", {{"LevelOrder_v1.7.0", R"({"Normal":"1,2","Recurring":[null,true]})"}}, true},
        {"level-order-unknown", {{"LevelOrder_v1.7.0", R"({"Normal":[-1,0,99999],"Recurring":[2147483647]})"}}, true},
        {"world-order-empty", {{"WorldOrder_v1.5.0", R"({"LevelsPerWorld":0,"Recurring":[]})"}}, false},
        {"world-order-negative", {{"WorldOrder_v1.5.0", R"({"LevelsPerWorld":-3,"Recurring":[-1]})"}}, false},
        {"slot-empty", {{"SlotMachine", R"({"Probabilities":{},"Multipliers":{}})"}}, false},
        {"slot-wrong", {{"SlotMachine", R"({"Probabilities":[1,2],"Multipliers":"x4"})"}}, true},
        {"slot-negative", {{"SlotMachine", R"({"Probabilities":{"1":-5,"2":-1},"Multipliers":{"1":-2}})"}}, false},
        {"offers-wrong", {{"ChallengeOfferPopup", R"({"ProgressionPercentage":"half","Order":{},"ButtonInterval":null})"}}, true},
        {"offers-out-of-range", {{"ChallengeOfferPopup", R"({"ProgressionPercentage":-1,"Order":[],"ButtonInterval":1e30})"}}, false},
        {"all-nulls", {{"UpgradePrices", "null"}, {"Interstitial", "null"}, {"LevelOrder_v1.7.0", "null"},
                       {"WorldOrder_v1.5.0", "null"}, {"SlotMachine", "null"}, {"ChallengeOfferPopup", "null"}}, true},
        {"member-nulls", {{"UpgradePrices", R"({"luck":null})"}, {"Interstitial", R"({"Interval":null})"},
                          {"LevelOrder_v1.7.0", R"({"Normal":null})"}, {"WorldOrder_v1.5.0", R"({"Recurring":null})"},
                          {"SlotMachine", R"({"Multipliers":null})"}, {"ChallengeOfferPopup", R"({"Order":null})"}}, true},
    };
    std::vector<std::function<std::pair<ProgramRun, fs::path>()>> jobs;
    for (const auto& c : cases) {
        const fs::path remote = root.Path() / ("remote-" + c.name + ".json");
        Write(remote, c.values.dump());
        const fs::path dataDir = root.Path() / ("data-" + c.name);
        jobs.push_back([this, remote, dataDir, name = c.name] {
            return std::pair(Sim({"--levels", "3", "--seed", "9", "--upgrade", "cheapest", "--offers", "accept",
                                  "--data-dir", dataDir.string(), "--remote-config", remote.string()},
                                 name),
                             dataDir);
        });
    }
    const auto results = RunSideBySide(jobs);
    for (size_t i = 0; i < results.size(); ++i) {
        const auto& c = cases[i];
        const auto& [run, dataDir] = results[i];
        ASSERT_TRUE(run.Exited() && run.exitCode == 0) << c.name << ": " << run.Describe();
        EXPECT_EQ(StoredLevel(dataDir), 4) << c.name << ": three levels were not played and stored";
        // When `named` is false nothing is asked of the log either way. When it is true each key
        // of the case must appear, so "member-nulls" needs all six.
        if (c.named) {
            const std::string log = LoggedMessages(dataDir);
            for (const auto& [key, value] : c.values.items())
                EXPECT_TRUE(Contains(log, key)) << c.name << ": " << key << " is not named\n" << log;
        }
    }
}

TEST_F(SimBadInput, AnUnusableDataFolderIsRefusedNamingIt) {
    const fs::path file = root.Path() / "a-file";
    Write(file, "not a folder");
    const struct {
        std::string name;
        // A path below a regular file cannot be created, and /proc is a kernel file system that
        // refuses new folders even to the super-user, so these cases also hold when the tests run
        // as root.
        fs::path dataDir;
    } cases[] = {
        {"a file", file},
        {"under a file", file / "data"},
        {"where nothing can be made", "/proc/velmora-data"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Sim({"--levels", "1", "--data-dir", c.dataDir.string()}, "data");
        EXPECT_TRUE(run.Exited() && run.exitCode == 1) << c.name << ": " << run.Describe();
        EXPECT_TRUE(Contains(run.err, c.dataDir.string())) << c.name << ": " << run.err;
    }
    EXPECT_EQ(ReadWhole(file), "not a folder");
}

TEST_F(SimBadInput, AMissingDataFolderIsMadeWithItsParents) {
    // Three levels are missing, so creating only the last folder would not be enough.
    const fs::path dataDir = root.Path() / "not" / "there" / "yet";
    const ProgramRun run = Sim({"--levels", "1", "--data-dir", dataDir.string()}, "missing");
    ASSERT_TRUE(run.Exited() && run.exitCode == 0) << run.Describe();
    EXPECT_EQ(StoredLevel(dataDir), 2);
}

TEST_F(SimBadInput, AFolderTheGameCannotWriteToEndsTheRunNamingTheFileAndKeepsTheProfile) {
    if (::geteuid() == 0) {
        // Permissions do not stop the super-user; a read-only place stands in for them.
        const ProgramRun run = Sim({"--levels", "1", "--data-dir", "/proc/self"}, "unwritable");
        EXPECT_TRUE(run.Exited() && run.exitCode == 1) << run.Describe();
        EXPECT_TRUE(Contains(run.err, "/proc/self")) << run.err;
        return;
    }
    const fs::path dataDir = PlayedDataDir("locked");
    const std::string before = ReadWhole(dataDir / "prefs.json");
    // Read and execute still let the run list the folder and open its profile, but without write
    // permission nothing in it can be created, renamed or removed. Files already inside keep their
    // own permissions.
    fs::permissions(dataDir, fs::perms::owner_read | fs::perms::owner_exec);
    const ProgramRun run = Sim({"--levels", "1", "--data-dir", dataDir.string()}, "unwritable");
    // Put back before the checks, so that whatever they find, the folder's contents can be deleted
    // again.
    fs::permissions(dataDir, fs::perms::owner_all);
    EXPECT_TRUE(run.Exited() && run.exitCode == 1) << run.Describe();
    EXPECT_TRUE(Contains(run.err, dataDir.string())) << run.err;
    EXPECT_EQ(ReadWhole(dataDir / "prefs.json"), before);
}

// A stored profile the game cannot use: the game starts a fresh profile and plays, and
// the text it could not read is kept in the data folder byte for byte (as a file moved
// aside, or under a key of its own in the store).
TEST_F(SimBadInput, AnUnreadableStoredProfileIsKeptAndTheGamePlaysOnFresh) {
    const std::string good = ReadWhole(PlayedDataDir("good") / "prefs.json");
    const std::string inner = json::parse(good).at("PreferencesData").get<std::string>();
    // Builds a sound store around a given profile text. dump() throws on text that is not valid
    // UTF-8, so raw bytes such as those of the "garbage" case must go in unwrapped.
    const auto wrapped = [](const std::string& text) { return json({{"PreferencesData", text}}).dump(); };
    struct Case {
        std::string name;
        std::string bytes;   // the store file as found
        // For a broken store file this is the whole file; for a sound store with a broken profile
        // inside it is only the inner text, as the store around it may be rewritten.
        std::string kept;    // what must still be there afterwards
    };
    std::vector<Case> cases = {
        {"empty", "", ""},
        {"garbage", "\x13\x37 garbage \xff\xfe", "\x13\x37 garbage \xff\xfe"},
        {"array", "[]", "[]"},
        {"number", "42", "42"},
        {"null", "null", "null"},
        {"text", "\"PreferencesData\"", "\"PreferencesData\""},
        {"number-value", R"({"PreferencesData":7})", R"({"PreferencesData":7})"},
        {"object-value", R"({"PreferencesData":{"LevelIndex":9}})", R"({"PreferencesData":{"LevelIndex":9}})"},
        {"inner-garbage", wrapped("garbage"), "garbage"},
        {"inner-array", wrapped("[1,2]"), "[1,2]"},
        {"inner-null", wrapped("null"), "null"},
        {"inner-deep", wrapped(std::string(200, '[') + std::string(200, ']')), std::string(200, '[') + std::string(200, ']')},
    };
    // Cut short at spread-out bytes, as a full disk or a lost write would leave it: the
    // whole file, and the profile text inside a whole file.
    for (size_t cut = 1; cut < good.size(); cut += 23) cases.push_back({"file-cut-" + std::to_string(cut), good.substr(0, cut), good.substr(0, cut)});
    // Cuts after 1, 24, 47 bytes and so on, always short of the full length. The uncut text would
    // be a good profile at level 2, and one more level would store 3 instead of the 2 expected
    // below.
    for (size_t cut = 1; cut < inner.size(); cut += 23)
        cases.push_back({"text-cut-" + std::to_string(cut), wrapped(inner.substr(0, cut)), inner.substr(0, cut)});

    std::vector<std::function<std::pair<ProgramRun, fs::path>()>> jobs;
    for (const auto& c : cases) {
        const fs::path dataDir = root.Path() / ("data-" + c.name);
        Write(dataDir / "prefs.json", c.bytes);
        jobs.push_back([this, dataDir, name = c.name] {
            return std::pair(Sim({"--levels", "1", "--seed", "4", "--data-dir", dataDir.string()}, name), dataDir);
        });
    }
    const auto results = RunSideBySide(jobs);
    for (size_t i = 0; i < results.size(); ++i) {
        const auto& c = cases[i];
        const auto& [run, dataDir] = results[i];
        ASSERT_TRUE(run.Exited() && run.exitCode == 0) << c.name << ": " << run.Describe();
        // Level 2 shows that the game started afresh and that its new profile was stored in place
        // of the bad one.
        EXPECT_EQ(StoredLevel(dataDir), 2) << c.name << ": the fresh profile did not play its first level";
        if (!c.kept.empty()) {
            EXPECT_TRUE(KeptSomewhere(dataDir, c.kept)) << c.name << ": the stored text is lost";
        }
        if (!c.bytes.empty()) {
            // The notice may be in the log or on the error stream, and may name the file or the
            // key inside it, depending on where the reading failed. An empty store file needs no
            // notice.
            const std::string said = LoggedMessages(dataDir) + run.err;
            EXPECT_TRUE(Contains(said, "prefs.json") || Contains(said, "PreferencesData"))
                << c.name << ": nothing says what became of the stored profile\n" << said;
        }
    }
}

}  // namespace
}  // namespace Velmora::Testing
