/*
 * Turns the command line into a DesktopOptions in one pass from left to right, and supplies the
 * help text. Bad input of any kind ends in std::invalid_argument with a message that names the
 * option, so the caller gets either a complete set of options or an exception. An option given
 * twice keeps its last value. Checks that need the game's data, such as whether a level id or bot
 * name exists, are left to DesktopGame.
 */
#include "apps/desktop/desktop_options.h"

#include <charconv>
#include <filesystem>
#include <system_error>
#include <stdexcept>

namespace Velmora::Apps {

namespace {
// The whole text must be one number of type T. Trailing characters ("12x"), an empty text and a
// value too large for T all give the same error, and so does a minus sign when T is unsigned, as
// it is for the seed.
template <typename T>
T Number(const std::string& option, const std::string& text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument(option + ": '" + text + "' is not a number");
    return value;
}
}  // namespace

DesktopOptions ParseDesktopOptions(const std::vector<std::string>& args) {
    DesktopOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the next argument, so the loop does not read the value as an option. The
        // reference points into args and stays valid for the whole parse.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later in the line still throws.
            o.help = true;
        } else if (a == "--data-dir") {
            o.dataDir = value();
        } else if (a == "--remote-config") {
            o.remoteConfig = value();
        } else if (a == "--seed") {
            o.seed = Number<uint64_t>(a, value());
        } else if (a == "--size") {
            const std::string& v = value();
            // Splits at the first x: "540x960" gives 540 and 960. In "1x2x3" the second part is
            // "2x3", which Number rejects.
            const size_t x = v.find('x');
            if (x == std::string::npos) throw std::invalid_argument("--size: '" + v + "' is not WIDTHxHEIGHT");
            o.width = Number<int>(a, v.substr(0, x));
            o.height = Number<int>(a, v.substr(x + 1));
            if (o.width < 64 || o.height < 64 || o.width > 8192 || o.height > 8192)
                throw std::invalid_argument("--size: " + v + " is outside 64..8192 on a side");
        } else if (a == "--screenshot") {
            o.screenshot = value();
            // The picture goes into a folder that is there: the game makes no folders for it.
            const std::filesystem::path folder = o.screenshot->parent_path();
            std::error_code ec;
            // A bare file name has an empty parent and means the current folder, so it passes. The
            // error_code overload makes a failed lookup count as no folder instead of throwing a
            // filesystem error.
            if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
                throw std::invalid_argument("--screenshot: the folder '" + folder.string() + "' does not exist");
        } else if (a == "--frames") {
            o.frames = Number<int>(a, value());
            // Zero is refused because it stands for "not given", both at the end of this function
            // and in DesktopGame::Run.
            if (o.frames < 1) throw std::invalid_argument("--frames: must be at least 1");
        } else if (a == "--bench-frames") {
            o.benchFrames = Number<int>(a, value());
            if (o.benchFrames < 1) throw std::invalid_argument("--bench-frames: must be at least 1");
        } else if (a == "--step") {
            const std::string& v = value();
            try {
                size_t used = 0;
                o.step = std::stod(v, &used);
                // stod stops at the first character it cannot use, so "0.5s" gives 0.5 with used
                // at 3 of 4. The throw lands in the catch below, which gives it the same message
                // as a text with no number.
                if (used != v.size()) throw std::invalid_argument(v);
            } catch (const std::exception&) {
                throw std::invalid_argument("--step: '" + v + "' is not a number of seconds");
            }
            // Written so that nan, which compares false with everything, fails too.
            if (!(o.step > 0 && o.step <= 1)) throw std::invalid_argument("--step: must be in (0, 1] seconds, not " + v);
        } else if (a == "--bot") {
            o.bot = value();
        } else if (a == "--chain") {
            o.chain = Number<int>(a, value());
            if (o.chain < 1 || o.chain > 1000) throw std::invalid_argument("--chain: must be in 1..1000 tokens");
        } else if (a == "--level") {
            // Any 32-bit value parses, negative ones included; the DesktopGame constructor checks
            // the id against the game's levels.
            o.level = Number<int32_t>(a, value());
        } else if (a == "--showcase") {
            o.showcase = true;
        } else {
            throw std::invalid_argument("unknown option '" + a + "'");
        }
    }
    // Done after the loop so that --frames may stand before or after --screenshot. Without a limit
    // the run would not reach the final frame at which the picture is saved.
    if (o.screenshot && o.frames == 0) o.frames = 1;
    return o;
}

// The defaults and limits quoted here are plain text, so a change to the parser or to
// DesktopOptions has to be repeated by hand.
const char* DesktopUsage() {
    return "usage: velmora [options]\n"
           "  --data-dir DIR        profile and logs (default: the per-user data folder)\n"
           "  --remote-config FILE  remote values as JSON\n"
           "  --seed N              the game's random seed (default 1)\n"
           "  --size WxH            window size in pixels (default 540x960)\n"
           "  --screenshot FILE     save a PNG after --frames N frames (default 1), then exit\n"
           "  --frames N            run N frames, then exit\n"
           "  --step SECONDS        advance the game by this much per frame instead of real time\n"
           "  --bench-frames N      time N frames; print the median and 95th percentile, then exit\n"
           "  --chain N             once a level runs, top its chain up to N tokens (for timing long chains)\n"
           "  --level ID            open straight on the level with this id and replay it (a designer's preview)\n"
           "  --showcase            add the renderer's showcase scene over the game\n"
           "  --bot NAME            a bot plays in the window (greedy or idle): an attract mode\n"
           "Keys: F1 or ` debug panel; D next level, A previous level, R replay.\n";
}

}  // namespace Velmora::Apps
