// The desktop game's command line.
#include "apps/desktop/desktop_options.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace Velmora::Apps {

// Hands argument lists straight to ParseDesktopOptions and checks either the DesktopOptions that
// come back or the std::invalid_argument thrown, so no window or game is started. Accepted values
// and defaults are checked first, then a table of refused command lines, each paired with text its
// error must contain. The last test works on real folders under the temp directory and removes
// them itself.
TEST(DesktopOptions, ReadsEveryOption) {
    const DesktopOptions o = ParseDesktopOptions({"--data-dir", "/tmp/d", "--remote-config", "r.json", "--seed", "42",
                                                  "--size", "720x1280", "--screenshot", "s.png", "--frames", "30",
                                                  "--step", "0.02", "--bot", "lazy", "--chain", "100", "--level", "12",
                                                  "--showcase"});
    EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/d"));
    EXPECT_EQ(o.remoteConfig, std::filesystem::path("r.json"));
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    // A bare file name has no folder part, and the check for a missing folder must still let it
    // through.
    EXPECT_EQ(o.screenshot, std::filesystem::path("s.png"));
    // An explicit count wins over the single frame that --screenshot alone implies.
    EXPECT_EQ(o.frames, 30);
    EXPECT_DOUBLE_EQ(o.step, 0.02);
    EXPECT_EQ(o.bot, "lazy");
    EXPECT_EQ(o.chain, 100);
    EXPECT_EQ(o.level, 12);
    EXPECT_TRUE(o.showcase);
}

TEST(DesktopOptions, DefaultsToAPortraitWindowAndAScreenshotAfterOneFrame) {
    const DesktopOptions none = ParseDesktopOptions({});
    EXPECT_EQ(none.width, 540);
    EXPECT_EQ(none.height, 960);
    // Zero means no count was given; typing --frames 0 is refused in the cases below.
    EXPECT_EQ(none.frames, 0);
    EXPECT_FALSE(none.level.has_value()) << "without --level the level order decides";
    EXPECT_EQ(ParseDesktopOptions({"--screenshot", "a.png"}).frames, 1);
}

struct BadCase {
    std::vector<std::string> args;
    std::string named;  // what the error must mention
};

class BadOptionTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadOptionTest, NamesTheOptionThatIsWrong) {
    try {
        ParseDesktopOptions(GetParam().args);
        // FAIL() records the failure and returns; it throws nothing the catch below would take.
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        // A substring match, so the message may be reworded as long as it still names the culprit.
        EXPECT_NE(std::string(e.what()).find(GetParam().named), std::string::npos) << e.what();
    }
}

// NaN compares false with every bound, so a check for "too small or too large" alone would let it
// pass. 10x10 is well formed but still refused, and a last option without its value must fail too.
INSTANTIATE_TEST_SUITE_P(Cases, BadOptionTest,
                         ::testing::Values(BadCase{{"--size", "540"}, "--size"}, BadCase{{"--size", "10x10"}, "--size"},
                                           BadCase{{"--size", "axb"}, "--size"}, BadCase{{"--seed", "-3"}, "--seed"},
                                           BadCase{{"--frames", "0"}, "--frames"},
                                           BadCase{{"--bench-frames", "x"}, "--bench-frames"},
                                           BadCase{{"--step", "2"}, "--step"}, BadCase{{"--step", "nan"}, "--step"},
                                           BadCase{{"--step", "-nan"}, "--step"}, BadCase{{"--step", "inf"}, "--step"},
                                           BadCase{{"--screenshot", "/velmora-no-such-folder/a.png"},
                                                   "the folder '/velmora-no-such-folder' does not exist"},
                                           BadCase{{"--data-dir"}, "--data-dir"},
                                           BadCase{{"--chain", "0"}, "--chain"}, BadCase{{"--chain", "ten"}, "--chain"},
                                           BadCase{{"--level", "seven"}, "--level"}, BadCase{{"--level"}, "--level"},
                                           BadCase{{"--fullscreen"}, "--fullscreen"}));

// A screenshot into a missing folder is refused, and no folder is made for it.
TEST(DesktopOptions, AScreenshotGoesOnlyIntoAFolderThatIsThere) {
    // Two missing levels, with the process id keeping parallel runs apart.
    const std::filesystem::path missing =
        std::filesystem::temp_directory_path() / ("velmora-shot-" + std::to_string(::getpid())) / "deeper";
    std::filesystem::remove_all(missing.parent_path());
    EXPECT_THROW(ParseDesktopOptions({"--screenshot", (missing / "a.png").string()}), std::invalid_argument);
    // Looks at the upper level, since creating either one would make it exist.
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
    std::filesystem::create_directories(missing);
    // The same argument passes once the folder exists; the picture itself need not.
    EXPECT_EQ(ParseDesktopOptions({"--screenshot", (missing / "a.png").string()}).screenshot, missing / "a.png");
    std::filesystem::remove_all(missing.parent_path());
}

}  // namespace Velmora::Apps
