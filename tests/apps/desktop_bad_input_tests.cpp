// The built desktop game `velmora` fed bad input from outside, offscreen: options, remote
// values, data folders and stored profiles. Each case ends in a clear error naming what
// was wrong and where, or the game starts with a sane fallback; never a crash or a hang,
// and a stored profile is never lost.
#include "tests/program_run.h"
#include "tests/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace Velmora::Testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Passed to RunProgram for each start of the game, so that a hang ends as a failed case and does
// not block the suite.
constexpr double RunLimitSeconds = 120;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Makes missing folders on the way and replaces an old file. The stream is a temporary, closed at
// the end of the statement, so the bytes are on file before the game is started to read them.
void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs the real program as a separate process and judges it by its exit code, its error output and
// the files it leaves. The temporary root is new for each test, so the tests share no data folder.
class DesktopBadInput : public ::testing::Test {
protected:
    // Frames offscreen with a fixed step: the game boots and loads the profile, and by
    // 2 s in the publisher is ready and the remote values are read; then it leaves.
    ProgramRun Game(std::vector<std::string> args, const std::string& scratch, int frames = 3) {
        // The default 3 frames of 0.02 s cover 0.06 s of game time, enough for booting and the
        // profile; a case about remote values asks for 100 frames, which makes 2 s.
        args.insert(args.end(), {"--frames", std::to_string(frames), "--step", "0.02"});
        return RunProgram(VELMORA_APP_BINARY, args, root.Path() / "runs" / scratch, RunLimitSeconds,
                          {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
    }
    TempFolder root;
};

TEST_F(DesktopBadInput, BadOptionsAreRefusedNamingTheOptionBeforeAWindowOpens) {
    // The second field is text the error must contain: the option's name, or for some cases the
    // bad value itself.
    const struct {
        std::vector<std::string> args;
        std::string named;
    } cases[] = {
        {{"--fullscreen"}, "--fullscreen"},
        {{"--size"}, "--size"},
        {{"--seed"}, "--seed"},
        {{"--data-dir"}, "--data-dir"},
        {{"--remote-config"}, "--remote-config"},
        {{"--size", "0x0"}, "0x0"},
        {{"--size", "540"}, "540"},
        {{"--size", "x960"}, "--size"},
        {{"--size", "-540x960"}, "--size"},
        {{"--size", "99999999999x960"}, "--size"},
        {{"--frames", "-5"}, "--frames"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "abc"}, "abc"},
        {{"--seed", "abc"}, "abc"},
        {{"--seed", "-1"}, "--seed"},
        {{"--step", "nan"}, "--step"},
        {{"--step", "-0.1"}, "--step"},
        {{"--step", "1e999"}, "--step"},
        {{"--chain", "0"}, "--chain"},
        {{"--bench-frames", "-1"}, "--bench-frames"},
        {{"--screenshot", "/no/such/folder/shot.png"}, "/no/such/folder"},
    };
    for (const auto& c : cases) {
        // The same path for all cases and never created by the test, so its existence afterwards
        // shows that the game went on to set up its data before checking the options.
        const fs::path dataDir = root.Path() / "never-made";
        // The valid folder comes first and the case's options last. A case that gives an option
        // without its value therefore ends the command line, with nothing behind it that could be
        // taken for the value.
        std::vector<std::string> args = {"--data-dir", dataDir.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Without the frames and step the case is exactly what was typed.
        const ProgramRun run = RunProgram(VELMORA_APP_BINARY, args, root.Path() / "runs" / "options", RunLimitSeconds,
                                          {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
        const std::string shown = c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : "");
        // Bad options end with code 2 and the usage text; the other tests here expect 1 for
        // options that are well formed but point to unusable data.
        EXPECT_TRUE(run.Exited() && run.exitCode == 2) << shown << ": " << run.Describe();
        EXPECT_TRUE(Contains(run.err, c.named)) << shown << ": " << run.err;
        EXPECT_TRUE(Contains(run.err, "usage:")) << shown << ": " << run.err;
        EXPECT_FALSE(fs::exists(dataDir)) << shown << " made the data folder before refusing";
    }
}

TEST_F(DesktopBadInput, BadRemoteValuesAreRefusedOrFallBackNamingFileOrKey) {
    const fs::path dataDir = root.Path() / "data";
    {
        // A plain run first, with no remote file, so that there is a real stored profile for the
        // refused cases to be compared with.
        const ProgramRun first = Game({"--data-dir", dataDir.string()}, "first");
        ASSERT_TRUE(first.Exited() && first.exitCode == 0) << first.Describe();
    }
    const std::string profile = ReadWhole(dataDir / "prefs.json");
    ASSERT_FALSE(profile.empty());
    const struct {
        std::string name;
        // The marker keeps a missing file apart from an empty one, which has "" here and gets
        // another message.
        std::string bytes;  // "-": no such file
        int exitCode;
        std::string says;   // on stderr when refused, in the game's log when it fell back
    } cases[] = {
        {"missing.json", "-", 1, "cannot be read"},
        {"empty.json", "", 1, "not valid JSON"},
        {"not-json.json", "{PlayerSpeed: 12}", 1, "not valid JSON"},
        {"array.json", "[1, 2]", 1, "not array"},
        {"null.json", "null", 1, "not null"},
        {"wrong-kinds.json", R"({"PlayerSpeed": "fast", "SlotMachine": [], "ShowChallengeOffers": null})", 0,
         "'PlayerSpeed'"},
        {"out-of-range.json", R"({"PlayerSpeed": -1e30, "LevelReportRewardedMultiplier": -7})", 0, "'PlayerSpeed'"},
    };
    // The refused cases stand before the accepted ones, and the order matters: all use one data
    // folder, and a run that starts the game may store a changed profile, which would no longer
    // equal the text read above.
    for (const auto& c : cases) {
        const fs::path file = root.Path() / "remote" / c.name;
        if (c.bytes != "-") Write(file, c.bytes);
        // 100 frames of 0.02 s reach the 2 s at which the remote values are read; with the default
        // 3 frames a wrong value would go unnoticed.
        const ProgramRun run = Game({"--data-dir", dataDir.string(), "--remote-config", file.string()}, c.name, 100);
        EXPECT_TRUE(run.Exited() && run.exitCode == c.exitCode) << c.name << ": " << run.Describe();
        if (c.exitCode != 0) {
            EXPECT_TRUE(Contains(run.err, file.string())) << c.name << ": " << run.err;
            EXPECT_TRUE(Contains(run.err, c.says)) << c.name << ": " << run.err;
            // Compared byte for byte, so even a rewrite with the same meaning fails.
            EXPECT_EQ(ReadWhole(dataDir / "prefs.json"), profile) << c.name << " changed the stored profile";
        } else {
            // The error output and the log are searched as one text, so the value may be named in
            // either.
            EXPECT_TRUE(Contains(run.err + ReadWhole(dataDir / "crash_log.jsonl"), c.says))
                << c.name << ": nothing names the value\n" << run.err;
        }
    }
}

TEST_F(DesktopBadInput, AnUnusableDataFolderIsRefusedNamingIt) {
    const fs::path file = root.Path() / "a-file";
    Write(file, "not a folder");
    // Three ways a folder cannot be had: the path is a file, its parent is a file, or it lies in
    // /proc, where folders cannot be made.
    for (const fs::path& dataDir : {file, file / "data", fs::path("/proc/velmora-data")}) {
        const ProgramRun run = Game({"--data-dir", dataDir.string()}, "data");
        EXPECT_TRUE(run.Exited() && run.exitCode == 1) << dataDir << ": " << run.Describe();
        EXPECT_TRUE(Contains(run.err, dataDir.string())) << dataDir << ": " << run.err;
    }
    // The refused runs must also leave the file in the way as it was, neither replaced by a folder
    // nor overwritten.
    EXPECT_EQ(ReadWhole(file), "not a folder");
}

TEST_F(DesktopBadInput, AnUnreadableStoredProfileIsMovedAsideAndTheGameStartsFresh) {
    // Damage at different depths: bytes that are no JSON, JSON cut off inside a string, valid JSON
    // of the wrong kind, and a sound store whose inner profile text is not a profile.
    const struct {
        std::string name;
        std::string bytes;
    } cases[] = {
        {"garbage", "\x01garbage\xff"},
        {"cut", R"({"PreferencesData":"{\"LevelIndex\":7,\"Coi)"},
        {"array", "[\"PreferencesData\"]"},
        {"inner-garbage", R"({"PreferencesData":"not a profile"})"},
    };
    for (const auto& c : cases) {
        const fs::path dataDir = root.Path() / ("data-" + c.name);
        // Written before the first start, so the game meets the damaged store when it boots.
        Write(dataDir / "prefs.json", c.bytes);
        const ProgramRun run = Game({"--data-dir", dataDir.string()}, c.name);
        EXPECT_TRUE(run.Exited() && run.exitCode == 0) << c.name << ": " << run.Describe();
        bool kept = false;
        // Looks through the whole folder, so the check does not depend on the name the old text is
        // kept under.
        for (const auto& entry : fs::directory_iterator(dataDir)) {
            const std::string content = ReadWhole(entry.path());
            // Either a file equals the old bytes exactly, or it contains the inner text as a
            // quoted JSON string. The second way serves the last case, where the value may be kept
            // without the store around it.
            kept = kept || content == c.bytes || Contains(content, json(std::string("not a profile")).dump());
        }
        EXPECT_TRUE(kept) << c.name << ": the stored text is lost";
        // Parsing throws on a store that is still damaged, which fails the test before the key is
        // looked for.
        const json store = json::parse(ReadWhole(dataDir / "prefs.json"));
        EXPECT_TRUE(store.contains("PreferencesData")) << c.name << ": no fresh profile stored";
    }
}

}  // namespace
}  // namespace Velmora::Testing
