#pragma once
// What a front end was started with: where data and assets live, the remote values
// file, the random seed. Bound in the application container for the services to read.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace Velmora::Platform {

struct LaunchOptions {
    std::filesystem::path dataDir;                        // profile and logs
    std::filesystem::path assetRoot;                      // designer data
    std::optional<std::filesystem::path> remoteConfigFile;  // absent: built-in defaults
    uint64_t seed = 1;
    bool headless = false;  // no window: stand-in ads "show" without drawing
};

}  // namespace Velmora::Platform
