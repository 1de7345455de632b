#pragma once
// Command line of the desktop game.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Velmora::Apps {

struct DesktopOptions {
    std::optional<std::filesystem::path> dataDir;  // absent: the per-user data folder
    std::optional<std::filesystem::path> remoteConfig;
    uint64_t seed = 1;
    int width = 540;
    int height = 960;
    std::optional<std::filesystem::path> screenshot;  // with --frames: save it and exit
    int frames = 0;                                   // 0: run until the window closes
    int benchFrames = 0;                              // >0: measure this many frames, print, exit
    double step = 0;                                  // >0: each frame advances the game this much, not real time
    std::optional<std::string> bot;
    int chain = 0;                                    // >0: each level's chain is topped up to this many tokens once it runs
    std::optional<int32_t> level;                     // a designer's preview: every level plays this level id
    bool showcase = false;                            // adds the renderer's showcase scene
    bool help = false;
};

// Throws std::invalid_argument naming the option that is wrong and why.
DesktopOptions ParseDesktopOptions(const std::vector<std::string>& args);
const char* DesktopUsage();

}  // namespace Velmora::Apps
