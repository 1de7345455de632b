#pragma once
// The texts the screens show, by key, in the player's language. Tables are assets
// named after the ISO language code (`Localization/en`): one JSON object from key to
// text. A key the table lacks shows as the key itself, so a missing translation is
// visible on screen and reported once to the log providers rather than breaking a view.
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Velmora::Platform {
class AssetDatabase;
class Container;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class Localization {
public:
    using LogSink = std::function<void(std::string_view)>;

    static constexpr const char* DefaultLanguage = "en";
    static constexpr const char* TableFolder = "Localization";

    // Resolves the asset database; diagnostics go to the container's log providers.
    explicit Localization(Platform::Container& container);
    Localization(Platform::AssetDatabase& assets, LogSink log, std::string language = DefaultLanguage);

    const std::string& Language() const { return _language; }
    // A language without a table falls back to the default one (logged). A table that
    // is not an object of texts is an error naming the asset and the key.
    void SetLanguage(const std::string& isoLanguage);

    std::string Translate(std::string_view key) const;

private:
    void Load(const std::string& isoLanguage);
    void Log(const std::string& line) const;

    Platform::AssetDatabase& _assets;  // the application's; outlives every service
    LogSink _log;
    std::string _language;
    std::string _tablePath;
    std::unordered_map<std::string, std::string> _texts;
    mutable std::set<std::string, std::less<>> _reportedMissing;
};

}  // namespace Velmora::Game
