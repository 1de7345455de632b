#include "platform/assets/asset_database.h"

#include "platform/assets/confined_file.h"
#include "platform/storage/json_depth.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>

namespace Velmora::Platform {

namespace fs = std::filesystem;

namespace {

// A path as it can be shown in a message: a NUL is spelt out rather than cutting it short.
std::string Printable(std::string_view path) {
    std::string out;
    for (char ch : path) {
        if (ch == '\0')
            out += "\\0";
        else
            out += ch;
    }
    return out;
}

constexpr std::string_view JsonExtension = ".json";

}  // namespace

AssetDatabase::AssetDatabase(const fs::path& root) {
    std::error_code ec;
    // The canonical root has its own links resolved, and it must exist for this to succeed.
    _root = fs::canonical(root, ec);
    if (ec || !fs::is_directory(_root))
        throw AssetError("Asset root '" + root.string() + "' is not an existing folder");
}

std::string AssetDatabase::CheckSpelling(std::string_view path, bool allowEmpty) const {
    // Spelt out only for a message: building a level checks thousands of good paths.
    const auto shown = [path] { return Printable(path); };
    if (path.empty()) {
        if (allowEmpty) return {};
        throw AssetError("Asset path is empty");
    }
    if (path.find('\0') != std::string_view::npos)
        throw AssetError("Asset path '" + shown() + "' contains a NUL character");
    if (path.find('\\') != std::string_view::npos)
        throw AssetError("Asset path '" + shown() + "' contains a backslash; asset paths use '/'");
    if (path.front() == '/') throw AssetError("Asset path '" + shown() + "' is absolute; it leaves the asset root");
    std::string_view rest = path;
    while (true) {
        const size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (part == "..") throw AssetError("Asset path '" + shown() + "' leaves the asset root");
        if (part.empty() || part == ".") throw AssetError("Asset path '" + shown() + "' has an empty segment");
        if (slash == std::string_view::npos) break;
        rest = rest.substr(slash + 1);
    }
    std::string normal(path);
    if (normal.size() > JsonExtension.size() && normal.ends_with(JsonExtension)) {
        normal.resize(normal.size() - JsonExtension.size());
        if (normal.back() == '/') throw AssetError("Asset path '" + shown() + "' has an empty segment");
    }
    return normal;
}

// Refuses only links that lead outside or loop. Other outcomes pass, so a missing file is left for
// the caller to report in its own way.
void AssetDatabase::CheckInsideRoot(std::string_view path, const fs::path& file) const {
    // Resolves every symlink along the part of the path that exists.
    switch (CheckConfined(_root, file.lexically_relative(_root))) {
        case ConfinedRead::Status::Outside:
            throw AssetError("Asset path '" + Printable(path) + "' leaves the asset root");
        case ConfinedRead::Status::LinkLoop:
            throw AssetError("Asset path '" + Printable(path) + "' is a symbolic link loop");
        default: return;
    }
}

std::string AssetDatabase::Normalize(std::string_view path) const {
    std::string normal = CheckSpelling(path, false);
    // Building a level asks for the same few templates thousands of times: the links along
    // a path are resolved (system calls) only until the path is known.
    if (!Known(normal)) CheckInsideRoot(path, _root / (normal + std::string(JsonExtension)));
    return normal;
}

fs::path AssetDatabase::FilePath(std::string_view path) const {
    return _root / (Normalize(path) + std::string(JsonExtension));
}

bool AssetDatabase::Exists(std::string_view path) const {
    const std::string normal = Normalize(path);
    if (Known(normal)) return true;
    std::error_code ec;
    const bool present = fs::is_regular_file(_root / (normal + std::string(JsonExtension)), ec);
    if (present) _present.insert(normal);
    return present;
}

const nlohmann::json& AssetDatabase::LoadJson(std::string_view path) {
    // Normalising comes before the cache lookup, so path checks run even for an asset that is
    // already loaded.
    const std::string normal = Normalize(path);
    if (auto it = _json.find(normal); it != _json.end()) return it->second;
    const fs::path file = _root / (normal + std::string(JsonExtension));
    // Checked and opened in one step, so a link swapped in meanwhile cannot lead outside.
    ConfinedRead read = ReadConfinedFile(_root, normal + std::string(JsonExtension), MaxAssetBytes);
    switch (read.status) {
        case ConfinedRead::Status::Read: break;
        case ConfinedRead::Status::NotFound:
        case ConfinedRead::Status::NotAFile:
            throw AssetError("Asset '" + normal + "' not found (" + file.string() + ")");
        case ConfinedRead::Status::Outside:
        case ConfinedRead::Status::Changed:
            throw AssetError("Asset path '" + normal + "' leaves the asset root");
        case ConfinedRead::Status::LinkLoop:
            throw AssetError("Asset path '" + normal + "' is a symbolic link loop");
        case ConfinedRead::Status::Unreadable:
            throw AssetError("Asset '" + normal + "' cannot be read (" + file.string() + "): " + read.problem);
        case ConfinedRead::Status::TooLarge:
            throw AssetError("Asset '" + normal + "' is too large to load (" + file.string() + "): " + read.problem);
    }
    const std::string bytes = std::move(read.bytes);
    // Nesting depth is checked on the raw bytes, before a document is built from them.
    if (const std::string deep = JsonNestingProblem(bytes); !deep.empty())
        throw AssetError("Asset '" + normal + "' is not valid JSON (" + file.string() + "): " + deep);
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(bytes);
    } catch (const nlohmann::json::exception& e) {
        // The parser's message carries the line and column; a number past double's range
        // (1e400) is reported the same way.
        throw AssetError("Asset '" + normal + "' is not valid JSON (" + file.string() + "): " + e.what());
    }
    // Only a document that parsed is stored, so after a failure the next call reads the file
    // again.
    return _json.emplace(normal, std::move(doc)).first->second;
}

const Template& AssetDatabase::LoadTemplate(std::string_view path) {
    // A path spelt as a cached template's key is that template: the key passed the checks
    // when it was read. (One ending in ".json" would normalise to another key.)
    if (!path.ends_with(JsonExtension))
        if (auto it = _templates.find(path); it != _templates.end()) return *it->second;
    const std::string normal = Normalize(path);
    if (auto it = _templates.find(normal); it != _templates.end()) return *it->second;
    auto parsed = std::make_unique<Template>(Template::Parse(normal, LoadJson(normal)));
    return *_templates.emplace(normal, std::move(parsed)).first->second;
}

// Names are relative to the root, not to the folder asked for: listing "ui" gives "ui/menu". They
// can be passed back to the load calls.
std::vector<std::string> AssetDatabase::List(std::string_view folder) const {
    const std::string normal = CheckSpelling(folder, true);
    const fs::path dir = normal.empty() ? _root : _root / normal;
    // An empty folder name means the root itself, which needs no confinement check.
    if (!normal.empty()) CheckInsideRoot(folder, dir);
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw AssetError("Asset folder '" + Printable(folder) + "' not found (" + dir.string() + ")");
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // A file named just ".json" has no extension by the filesystem library's rules and is
        // skipped here.
        if (it->path().extension() != JsonExtension) continue;
        // Named by where it sits, not where a link in it points.
        std::string rel = it->path().lexically_relative(_root).generic_string();
        // A separate error code keeps a problem with one entry from ending the loop, which stops
        // on ec.
        std::error_code fileEc;
        const bool regular = it->is_regular_file(fileEc);
        // A link loop is reported by name, while folders and other entries that are not regular
        // files are passed over.
        if (fileEc && fileEc.value() == ELOOP) {
            rel.resize(rel.size() - JsonExtension.size());
            throw AssetError("Asset path '" + rel + "' is a symbolic link loop");
        }
        if (!regular) continue;
        rel.resize(rel.size() - JsonExtension.size());
        out.push_back(std::move(rel));
    }
    // Directory iteration has no specified order, so sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

void AssetDatabase::ClearCache() {
    _made.clear();
    _templates.clear();
    _json.clear();
    _present.clear();
}

}  // namespace Velmora::Platform
