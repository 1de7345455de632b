#pragma once
// Where the player's profile and the logs live: $XDG_DATA_HOME/velmora, else
// ~/.local/share/velmora, unless the front end names a folder (--data-dir). With neither
// variable set, a private "velmora-<user id>" folder in the temporary folder, made with
// mode 0700 and refused when it is a link, another user's or open to others.
#include <filesystem>
#include <optional>

namespace Velmora::Platform {

class DataFolder {
public:
    // The folder to use, created if missing; throws naming the folder when it cannot be.
    static std::filesystem::path Resolve(const std::optional<std::filesystem::path>& overridePath = std::nullopt);
    // The default per-user folder, without creating it.
    static std::filesystem::path Default();
};

}  // namespace Velmora::Platform
