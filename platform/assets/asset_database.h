#pragma once
// Designer data on disk. An asset path such as "Levels/Level_3" names the file
// <root>/Levels/Level_3.json; a path may also end in ".json". Paths never leave the
// asset root: absolute paths, "..", backslashes, empty segments and symlinks out of
// the root are errors. Parsed files and templates are cached by asset path, and so is
// the finding that a path names an existing file inside the root: a cached path is not
// checked on disk again (each read of a file not yet cached still is) until ClearCache.
#include "platform/assets/asset_error.h"
#include "platform/assets/template.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace Velmora::Platform {

class AssetDatabase {
public:
    // Far beyond any designed asset (the largest is a few hundred kilobytes); a file past
    // it is refused before it is read, as its parsed tree would take gigabytes.
    static constexpr size_t MaxAssetBytes = 16u << 20;

    // The root must be an existing folder.
    explicit AssetDatabase(const std::filesystem::path& root);
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    const std::filesystem::path& Root() const { return _root; }

    // "Levels/Level_3.json" -> "Levels/Level_3"; throws AssetError for a path that is
    // malformed or leaves the root.
    std::string Normalize(std::string_view path) const;
    // The file behind an asset path (checked as Normalize does).
    std::filesystem::path FilePath(std::string_view path) const;
    bool Exists(std::string_view path) const;

    const nlohmann::json& LoadJson(std::string_view path);
    const Template& LoadTemplate(std::string_view path);

    // Every asset under a folder ("" = the whole root), recursively, as sorted asset paths.
    std::vector<std::string> List(std::string_view folder = "") const;

    // What a field reader made of a value inside a cached template (an animator's
    // controller), kept as long as the template is: a level builds the same templates
    // hundreds of times. Empty when nothing of that kind was kept for the value.
    template <typename V>
    std::shared_ptr<const V> Made(const nlohmann::json& value) const {
        auto it = _made.find({&value, std::type_index(typeid(V))});
        return it == _made.end() ? nullptr : std::static_pointer_cast<const V>(it->second);
    }
    template <typename V>
    void KeepMade(const nlohmann::json& value, std::shared_ptr<const V> made) const {
        _made[{&value, std::type_index(typeid(V))}] = std::move(made);
    }

    // Forgets cached files and templates (tools reload after an edit).
    void ClearCache();

private:
    // Checks the spelling of a path; returns the normalised form without ".json".
    std::string CheckSpelling(std::string_view path, bool allowEmpty) const;
    void CheckInsideRoot(std::string_view path, const std::filesystem::path& file) const;
    // A normalised path already found to name a file inside the root (or read from it).
    bool Known(const std::string& normal) const { return _json.contains(normal) || _present.contains(normal); }

    std::filesystem::path _root;  // canonical
    std::map<std::string, nlohmann::json, std::less<>> _json;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> _templates;
    mutable std::set<std::string, std::less<>> _present;  // see Known
    // By the address of a value in _templates, which stays put until ClearCache.
    mutable std::map<std::pair<const nlohmann::json*, std::type_index>, std::shared_ptr<const void>> _made;
};

}  // namespace Velmora::Platform
