#pragma once
// Command line of the headless runner.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Velmora::Sim {

struct SimOptions {
    std::optional<std::filesystem::path> dataDir;  // absent: a fresh temporary folder
    std::optional<std::filesystem::path> remoteConfig;
    std::optional<std::string> report;              // a file, or "-" for stdout
    int levels = 1;
    std::string bot = "greedy";
    std::string claim = "plain";     // or "rewarded"
    std::string upgrade = "none";    // or "cheapest"
    std::string offers = "decline";  // or "accept"
    uint64_t seed = 1;
    double maxSeconds = 600;  // simulated seconds before the runner gives up
    bool help = false;
};

// Throws std::invalid_argument naming the option that is wrong.
SimOptions ParseSimOptions(const std::vector<std::string>& args);
const char* SimUsage();

}  // namespace Velmora::Sim
