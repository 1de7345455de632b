#include "platform/app/data_folder.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace Velmora::Platform {

std::filesystem::path DataFolder::Default() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "velmora";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/velmora";
    return std::filesystem::temp_directory_path() / "velmora";
}

std::filesystem::path DataFolder::Resolve(const std::optional<std::filesystem::path>& overridePath) {
    const std::filesystem::path folder = overridePath ? *overridePath : Default();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder))
        throw std::runtime_error("Cannot use data folder '" + folder.string() + "': " +
                                 (ec ? ec.message() : std::string("not a folder")));
    return folder;
}

}  // namespace Velmora::Platform
