/*
 * Turns the command line into a SimOptions, starting from the defaults and overwriting one field
 * per option, so a repeated option keeps its last value. Words are checked against their allowed
 * values and numbers against their ranges here, which lets the caller compare strings without
 * handling unknown ones. The first problem found throws and no partial result comes back.
 */
#include "sim_options.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace Velmora::Sim {

namespace {
// from_chars has to consume the whole text: "12x" stops at the x and is refused, as are an empty
// text, a leading space or plus sign, a value too large for T, and a minus sign when T is
// unsigned.
template <typename T>
T ParseNumber(const std::string& option, const std::string& text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("Option " + option + " expects a number, got '" + text + "'");
    return value;
}
}  // namespace

const char* SimUsage() {
    return "usage: velmora-sim [--data-dir DIR] [--levels N] [--seed N] [--remote-config FILE]\n"
           "                   [--bot greedy|idle] [--claim plain|rewarded] [--upgrade none|cheapest]\n"
           "                   [--offers accept|decline] [--report FILE|-]\n";
}

SimOptions ParseSimOptions(const std::vector<std::string>& args) {
    SimOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps i onto the value, so it may be called only once per option; the loop's own ++i
        // then moves past it. The reference points into args and stays valid after i moves.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument("Option " + a + " needs a value");
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a wrong option later in the line still throws.
            o.help = true;
        } else if (a == "--data-dir") {
            o.dataDir = value();
        } else if (a == "--remote-config") {
            o.remoteConfig = value();
        } else if (a == "--report") {
            o.report = value();
        } else if (a == "--levels") {
            o.levels = ParseNumber<int>(a, value());
            if (o.levels < 1) throw std::invalid_argument("Option --levels expects at least 1");
        } else if (a == "--seed") {
            o.seed = ParseNumber<uint64_t>(a, value());
        } else if (a == "--bot") {
            o.bot = value();
            if (o.bot != "greedy" && o.bot != "idle")
                throw std::invalid_argument("Unknown bot '" + o.bot + "' (greedy or idle)");
        } else if (a == "--claim") {
            o.claim = value();
            if (o.claim != "plain" && o.claim != "rewarded")
                throw std::invalid_argument("Option --claim expects plain or rewarded, got '" + o.claim + "'");
        } else if (a == "--upgrade") {
            o.upgrade = value();
            if (o.upgrade != "none" && o.upgrade != "cheapest")
                throw std::invalid_argument("Option --upgrade expects none or cheapest, got '" + o.upgrade + "'");
        } else if (a == "--offers") {
            o.offers = value();
            if (o.offers != "accept" && o.offers != "decline")
                throw std::invalid_argument("Option --offers expects accept or decline, got '" + o.offers + "'");
        } else if (a == "--max-seconds") {
            const std::string& v = value();
            o.maxSeconds = ParseNumber<double>(a, v);
            // from_chars reads "inf" and "nan" as doubles, and NaN would pass the <= 0 test, hence
            // isfinite.
            if (!std::isfinite(o.maxSeconds) || o.maxSeconds <= 0)
                throw std::invalid_argument("Option --max-seconds expects a positive number of seconds, got '" + v + "'");
        } else {
            throw std::invalid_argument("Unknown option '" + a + "'");
        }
    }
    return o;
}

}  // namespace Velmora::Sim
