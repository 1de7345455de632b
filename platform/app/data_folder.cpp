#include "platform/app/data_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace Velmora::Platform {

namespace {

std::filesystem::path SharedFallback() {
    return std::filesystem::temp_directory_path() / ("velmora-" + std::to_string(::geteuid()));
}

[[noreturn]] void Refuse(const std::filesystem::path& folder, const std::string& why) {
    throw std::runtime_error("Cannot use data folder '" + folder.string() + "': " + why +
                             " (set HOME or XDG_DATA_HOME, or name a folder with --data-dir)");
}

// The fallback lives in a folder every user can write to, so it is made by this user for
// this user alone, and anything else found under its name (a link someone planted, a
// folder of another user or one open to others) is refused instead of followed.
void MakePrivate(const std::filesystem::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) Refuse(folder, std::strerror(errno));
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) Refuse(folder, std::strerror(errno));
    if (S_ISLNK(info.st_mode)) Refuse(folder, "it is a symbolic link in a shared folder");
    if (!S_ISDIR(info.st_mode)) Refuse(folder, "not a folder");
    if (info.st_uid != ::geteuid()) Refuse(folder, "it belongs to another user");
    if ((info.st_mode & 077) != 0) Refuse(folder, "other users may use it (it must be private, mode 0700)");
}

}  // namespace

std::filesystem::path DataFolder::Default() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "velmora";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/velmora";
    return SharedFallback();
}

std::filesystem::path DataFolder::Resolve(const std::optional<std::filesystem::path>& overridePath) {
    const std::filesystem::path folder = overridePath ? *overridePath : Default();
    if (!overridePath && folder == SharedFallback()) {
        MakePrivate(folder);
        return folder;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder))
        throw std::runtime_error("Cannot use data folder '" + folder.string() + "': " +
                                 (ec ? ec.message() : std::string("not a folder")));
    return folder;
}

}  // namespace Velmora::Platform
