#pragma once
// A scratch folder of the fuzz process, emptied between inputs, so each input meets the
// same clean state and the files it makes (moved-aside copies) never pile up.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace Velmora::Fuzz {

inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        // Memory-backed when there is one: inputs come thousands a second.
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                                    : std::filesystem::temp_directory_path();
        std::string pattern = (base / "velmora-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

inline void EmptyFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) std::filesystem::remove_all(entry.path(), ec);
}

inline void WriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) std::abort();
}

// A copy of the game's assets in the scratch folder, made once, so fuzzed assets can
// place and refer to the real templates while staying inside their own root.
inline std::filesystem::path AssetCopy() {
    static const std::filesystem::path root = [] {
        const std::filesystem::path copy = ScratchFolder() / "assets";
        std::filesystem::copy(VELMORA_ASSET_ROOT, copy, std::filesystem::copy_options::recursive);
        return copy;
    }();
    return root;
}

}  // namespace Velmora::Fuzz
