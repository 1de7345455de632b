/*
 * Compares the keys that templates and game code look up with the default language's table.
 * AddLocalizationRules registers one check; when it runs, it loads the table, tries the keys from
 * code, then walks each listed asset that looks like a template. The walk reads the raw JSON and
 * follows written children only, so a label brought in by a placed template is judged in that
 * template's own file. Files that fail to load give no finding here.
 */
#include "asset_validator/localization_rules.h"

#include "game/ui/localization.h"
#include "game/ui/settings_popup_view.h"
#include "game/ui/title_bar_view.h"

#include <string>

namespace Velmora::Tools {

namespace {

// The keys the game's code translates, beside those its templates name.
constexpr const char* CodeKeys[] = {
    Game::TitleBarView::LevelLabelKey, Game::SettingsPopupView::SoundsKey, Game::SettingsPopupView::MusicKey,
    Game::SettingsPopupView::VibrationKey, Game::SettingsPopupView::OnKey, Game::SettingsPopupView::OffKey,
};

const std::string TablePath = std::string(Game::Localization::TableFolder) + "/" + Game::Localization::DefaultLanguage;

bool HasComponent(const nlohmann::json& node, const char* type) {
    const auto comps = node.find("components");
    if (comps == node.end() || !comps->is_array()) return false;
    for (const auto& c : *comps)
        if (c.is_object() && c.value("type", std::string()) == type) return true;
    return false;
}

// The object argument is the path shown in messages, "." for the root. A node that is not a JSON
// object ends its branch without a finding.
void CheckLabels(AssetValidator& v, const std::string& asset, const nlohmann::json& node, const std::string& object,
                 const nlohmann::json& table) {
    if (!node.is_object()) return;
    if (auto comps = node.find("components"); comps != node.end() && comps->is_array()) {
        for (const auto& c : *comps) {
            if (!c.is_object() || c.value("type", std::string()) != "LocalizedTextUIEntity") continue;
            const std::string where = "object '" + object + "', component 'LocalizedTextUIEntity', field ";
            const auto key = c.find("_key");
            // Without a usable key the table lookup means nothing, so the component gets this one
            // finding and its other tests are skipped.
            if (key == c.end() || !key->is_string() || key->get<std::string>().empty()) {
                v.Report(asset, where + "'_key': no key, so the label would keep its template text in every language");
                continue;
            }
            if (!table.contains(key->get<std::string>()))
                v.Report(asset, where + "'_key': '" + key->get<std::string>() + "' has no text in " + TablePath);
            // The field is optional, and leaving it out passes. When present it must be a string
            // holding the placeholder: "Level {0}" passes, "Level" is reported.
            if (auto format = c.find("_format");
                format != c.end() && (!format->is_string() || format->get<std::string>().find("{0}") == std::string::npos))
                v.Report(asset, where + "'_format': has no {0}, so the translation would never show");
            // The TextLabel has to sit on the same object; parents and children are not searched.
            if (!HasComponent(node, "TextLabel"))
                v.Report(asset, "object '" + object + "', component 'LocalizedTextUIEntity': no TextLabel on the object");
        }
    }
    if (auto children = node.find("children"); children != node.end() && children->is_array())
        for (const auto& child : *children) {
            const std::string name = child.is_object() ? child.value("name", std::string("?")) : std::string("?");
            // The root's "." is dropped from longer paths: a child "Panel" of the root is "Panel",
            // and its child "Title" is "Panel/Title".
            CheckLabels(v, asset, child, object == "." ? name : object + "/" + name, table);
        }
}

void CheckLocalization(AssetValidator& v) {
    if (!v.Assets().Exists(TablePath)) {
        v.Report(TablePath, "the default language's table is missing; the game cannot start without it");
        return;
    }
    // The table is held by value, so it does not hang on what LoadJson returned while the loop
    // below loads more files.
    nlohmann::json table;
    try {
        table = v.Assets().LoadJson(TablePath);
    } catch (const std::exception&) {
        return;  // reported by the JSON check
    }
    if (!table.is_object()) return;  // the game's own error names it at start; the JSON check reads it
    for (const char* key : CodeKeys)
        if (!table.contains(key)) v.Report(TablePath, std::string("key '") + key + "': the game's code shows it, but it has no text");
    for (const std::string& path : v.Assets().List()) {
        try {
            const nlohmann::json& json = v.Assets().LoadJson(path);
            if (AssetValidator::LooksLikeTemplate(json)) CheckLabels(v, path, json, ".", table);
        } catch (const std::exception&) {
            // Reported by the JSON and template checks.
        }
    }
}

}  // namespace

void AddLocalizationRules(AssetValidator& validator) { validator.AddCheck(CheckLocalization); }

}  // namespace Velmora::Tools
