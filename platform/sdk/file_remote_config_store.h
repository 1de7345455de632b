#pragma once
// Stand-in for the publisher's remote values: the file given with --remote-config, one
// JSON object from remote key to value. A value is a number, a boolean, a text, or (for
// the structured keys) the structured value itself, which GetString hands out as its
// compact JSON text with the members in file order:
//   {"UpgradeOption": 1, "PlayerSpeed": 14.5, "Interstitial": {"Interval": 60}}
// No file: an empty store, every getter returns its default.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/sdk/remote_config_store.h"

namespace Velmora::Platform {

class Container;

class FileRemoteConfigStore final : public IRemoteConfigStore {
public:
    using LogSink = std::function<void(const std::string&)>;

    // Empty store.
    FileRemoteConfigStore() = default;
    // Reads `file` now. Throws std::runtime_error naming the file when it cannot be read
    // or is not one JSON object. `log` hears about values of the wrong kind for a getter
    // (default: standard error).
    explicit FileRemoteConfigStore(const std::optional<std::filesystem::path>& file, LogSink log = {});
    // The file of the application's LaunchOptions (remoteConfigFile).
    explicit FileRemoteConfigStore(Container& container);

    const std::optional<std::filesystem::path>& File() const { return _file; }

    bool HasKey(std::string_view key) const override;
    // A text as it is; anything else as its compact JSON text.
    std::string GetString(std::string_view key, const std::string& defaultValue) const override;
    // Numbers, or texts that hold a number ("60"); whole-number getters refuse fractions.
    int GetInt(std::string_view key, int defaultValue) const override;
    int64_t GetLong(std::string_view key, int64_t defaultValue) const override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    // true/false, or the texts "true"/"false".
    bool GetBool(std::string_view key, bool defaultValue) const override;

private:
    const nlohmann::ordered_json* Find(std::string_view key) const;
    void WrongKind(std::string_view key, const nlohmann::ordered_json& value, const char* wanted,
                   const std::string& defaultText) const;

    std::optional<std::filesystem::path> _file;
    nlohmann::ordered_json _values = nlohmann::ordered_json::object();
    LogSink _log;
};

}  // namespace Velmora::Platform
