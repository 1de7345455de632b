/*
 * Holds one language's key-to-text table and answers lookups from it. SetLanguage picks the asset
 * path and falls back to the default language, Load checks the whole table before swapping it in,
 * and Translate reads the current table. The constructor loads a table at once, so a constructed
 * object has one to read from, and a missing default table surfaces there as an exception.
 */
#include "game/ui/localization.h"

#include "game/telemetry/ilog_manager.h"
#include "game/telemetry/ilog_manager_extension.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/asset_error.h"
#include "platform/assets/field_codec.h"
#include "platform/di/container.h"

#include <algorithm>
#include <cctype>

namespace Velmora::Game {

namespace {

// Keeps the code usable as one path segment: "pt-BR" passes, while "a/b", an empty code or one
// over 16 characters does not. The unsigned char parameter matters because std::isalnum is
// undefined for negative values.
bool IsLanguageCode(const std::string& code) {
    return !code.empty() && code.size() <= 16 && std::all_of(code.begin(), code.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_';
    });
}

}  // namespace

// The log sink keeps a reference to the container, so the container must outlive this object.
Localization::Localization(Platform::Container& container)
    : Localization(container.Resolve<Platform::AssetDatabase>(),
                   // Log providers may be bound after us, so they are looked up per line.
                   [&container](std::string_view line) {
                       const auto managers = container.ResolveAll<ILogManager>();
                       ILogManagerExtension::Log(managers, line);
                   }) {}

Localization::Localization(Platform::AssetDatabase& assets, LogSink log, std::string language)
    : _assets(assets), _log(std::move(log)) {
    SetLanguage(language);
}

void Localization::SetLanguage(const std::string& isoLanguage) {
    const std::string path = std::string(TableFolder) + "/" + isoLanguage;
    if (IsLanguageCode(isoLanguage) && _assets.Exists(path)) {
        Load(isoLanguage);
        return;
    }
    // The default language has nothing to fall back to, so its absence is an error rather than a
    // logged substitution.
    if (isoLanguage == DefaultLanguage)
        throw Platform::AssetError("Localization: the default language table '" + path + "' is missing");
    Log("Localization: no table for language '" + isoLanguage + "'; showing '" + DefaultLanguage + "'");
    Load(DefaultLanguage);
}

void Localization::Load(const std::string& isoLanguage) {
    const std::string path = std::string(TableFolder) + "/" + isoLanguage;
    const nlohmann::json& table = _assets.LoadJson(path);
    if (!table.is_object())
        throw Platform::AssetError(path + ": expected an object from key to text, got " +
                                   Platform::FieldCodec::Describe(table));
    // Filled aside from the live table, so a throw on a bad value leaves the previous language
    // fully in place.
    std::unordered_map<std::string, std::string> texts;
    for (const auto& [key, value] : table.items()) {
        if (!value.is_string())
            throw Platform::AssetError(path + ": key '" + key + "' must hold a text, got " +
                                       Platform::FieldCodec::Describe(value));
        texts.emplace(key, value.get<std::string>());
    }
    _texts = std::move(texts);
    _language = isoLanguage;
    _tablePath = path;
    // Missing keys are tracked per loaded table: a key already reported for one language is
    // reported again after a switch or reload.
    _reportedMissing.clear();
}

std::string Localization::Translate(std::string_view key) const {
    if (const auto it = _texts.find(std::string(key)); it != _texts.end()) return it->second;
    if (_reportedMissing.find(key) == _reportedMissing.end()) {
        _reportedMissing.emplace(key);
        Log("Localization: no text for key '" + std::string(key) + "' in '" + _tablePath + "'");
    }
    return std::string(key);
}

void Localization::Log(const std::string& line) const {
    if (_log) _log(line);
}

}  // namespace Velmora::Game
