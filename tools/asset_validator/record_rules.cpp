/*
 * Follows ids and paths from the designer records to what they name and reports those that lead
 * nowhere. CheckRecords runs the chain: it collects the level and world tables from the scenes,
 * checks the record behind each entry, then the project's offers, and last the orders built into
 * the code or written in settings files. The tables are read once and shared, so offers and orders
 * are held against the same ids. When no scene writes a table, the comparisons that need it are
 * left out.
 */
#include "asset_validator/record_rules.h"

#include "asset_validator/resolved_template.h"
#include "game/challenges/base_challenge_entity.h"
#include "game/config/challenge_offer_popup_json_model.h"
#include "game/config/level_order_json_model.h"
#include "game/config/remote_config_manager.h"
#include "game/config/world_order_json_model.h"
#include "game/flow/project_installer.h"
#include "game/levels/challenge_offer.h"
#include "game/levels/level.h"
#include "game/levels/world.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/component_type.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace Velmora::Tools {

namespace {

// These names are the field names searched for in the scenes, the keys of the tables map and part
// of the messages, so all three change together.
constexpr const char* LevelTableField = "_levelPathsById";
constexpr const char* WorldTableField = "_worldPathsById";

// An id → path table as designers write it: [[id, "path"], ...].
struct TableEntry {
    int64_t id;
    std::string path;
    // Index in the list as written, not in the entries vector, because ReadTable leaves out pairs
    // it cannot use.
    size_t position;
};
struct Table {
    std::string asset;  // where it is written, for the messages
    std::string where;  // "object '.', component '...', field '...'"
    std::vector<TableEntry> entries;
    bool Has(int64_t id) const {
        return std::any_of(entries.begin(), entries.end(), [id](const TableEntry& e) { return e.id == id; });
    }
};

// A pair of the wrong shape is dropped without a finding here. For [[1, "a"], ["x", "b"], [3,
// "c"]] the result holds ids 1 and 3 with positions 0 and 2, so messages still point at the right
// place in the file.
std::vector<TableEntry> ReadTable(const nlohmann::json& list) {
    std::vector<TableEntry> entries;
    if (!list.is_array()) return entries;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& e = list[i];
        if (e.is_array() && e.size() == 2 && e[0].is_number_integer() && e[1].is_string())
            entries.push_back({e[0].get<int64_t>(), e[1].get<std::string>(), i});
    }
    return entries;
}

// An empty path counts as missing, so callers need no test of their own for it.
bool Exists(AssetValidator& v, const std::string& path) {
    try {
        return !path.empty() && v.Assets().Exists(path);
    } catch (const std::exception&) {
        return false;  // a path outside the asset root names nothing
    }
}

// The level loader's tables of every scene, found on the component that writes them.
void FindTables(const std::string& scene, const Platform::TemplateObject& object, const std::string& path,
                std::map<std::string, Table>& tables) {
    // Reads the components and children written in the scene itself. Placed templates are not
    // resolved and their overrides are not looked at, so a table written there is not found.
    for (const auto& c : object.components)
        for (const char* field : {LevelTableField, WorldTableField}) {
            const auto it = c.fields.find(field);
            if (it == c.fields.end()) continue;
            Table& t = tables[field];
            // A non-empty asset marks the table as taken. Later scenes neither replace it nor add
            // to it, even when the first one gave no usable entries.
            if (!t.asset.empty()) continue;  // the first scene that writes it is the game's
            t.asset = scene;
            t.where = "object '" + path + "', component '" + c.type + "', field '" + field + "'";
            t.entries = ReadTable(*it);
        }
    for (const auto& child : object.children)
        FindTables(scene, child, Platform::ChildObjectPath(path, child.name.value_or("GameObject")), tables);
}

std::map<std::string, Table> SceneTables(AssetValidator& v) {
    std::map<std::string, Table> tables;
    std::error_code ec;
    // With the error code overload a missing folder gives false instead of throwing. The map then
    // stays empty and the table checks are skipped.
    if (!std::filesystem::is_directory(v.Assets().Root() / "Scenes", ec)) return tables;
    for (const std::string& path : v.Assets().List("Scenes")) {
        try {
            FindTables(path, v.Assets().LoadTemplate(path).Root(), ".", tables);
        } catch (const std::exception&) {
            // A scene that does not parse is reported by the template check.
        }
    }
    return tables;
}

std::string Entry(const Table& t, const TableEntry& e) {
    // Relies on the text ending in the field's closing quote: it is cut off, the index added and
    // the quote put back, so field '_levelPathsById' becomes field '_levelPathsById[2]'.
    return t.where.substr(0, t.where.size() - 1) + "[" + std::to_string(e.position) + "]'";
}

// Findings go to the scene that holds the table, since the entry there names the wrong file.
// CheckWorldTable does the same for a missing path, but reports what is wrong inside a record on
// the record itself.
void CheckLevelTable(AssetValidator& v, const Table& table) {
    for (const TableEntry& e : table.entries) {
        const std::string where = Entry(table, e) + ": level " + std::to_string(e.id) + " names '" + e.path + "', ";
        if (!Exists(v, e.path)) {
            v.Report(table.asset, where + "which does not exist; loading that level fails");
            continue;
        }
        const nlohmann::json* json = nullptr;
        try {
            json = &v.Assets().LoadJson(e.path);
        } catch (const std::exception&) {
            continue;  // reported by the JSON check
        }
        // A level record's own fields, its track included, are the level rules' to check.
        if (!json->is_object() || !json->contains("_levelPrefab"))
            v.Report(table.asset, where + "which is no level record (one field, '_levelPrefab')");
    }
}

void CheckWorldTable(AssetValidator& v, const Table& table) {
    for (const TableEntry& e : table.entries) {
        const std::string where = Entry(table, e) + ": world " + std::to_string(e.id) + " names '" + e.path + "', ";
        if (!Exists(v, e.path)) {
            v.Report(table.asset, where + "which does not exist; loading that world fails");
            continue;
        }
        try {
            // Loading through the game's own World type applies its reading rules here too, and
            // the text of its exception becomes the finding.
            const Game::World world = Game::World::Load(v.Assets(), e.path);
            const std::string& prefab = world.WorldPrefab().Path();
            // Find looks at the root object alone, after placements and overrides are applied, so
            // a WorldEntity on a child does not count.
            if (!ResolveAsset(v.Assets(), prefab).Find("WorldEntity"))
                v.Report(e.path, "field '_worldPrefab': template '" + prefab +
                                     "' has no WorldEntity on its root object; the next level would build it again");
        } catch (const std::exception& error) {
            v.Report(e.path, error.what());  // names the record's field
        }
    }
}

// Searches the object, then its children, and stops at the first challenge. An unregistered
// component type is passed over.
bool HoldsChallenge(AssetValidator& v, const ResolvedObject& o) {
    for (const auto& c : o.components) {
        const Platform::ComponentType* type = v.Registry().Find(c.type);
        if (!type) continue;
        // A type name does not tell what a component derives from, so an instance is made for the
        // cast and dropped at the end of the step. Every class derived from BaseChallengeEntity
        // counts.
        const std::unique_ptr<Platform::Component> made = type->Create();
        if (dynamic_cast<const Game::BaseChallengeEntity*>(made.get())) return true;
    }
    return std::any_of(o.children.begin(), o.children.end(), [&](const ResolvedObject& c) { return HoldsChallenge(v, c); });
}

void CheckOffer(AssetValidator& v, const std::string& record, const Table* levels) {
    Game::ChallengeOffer offer;
    try {
        // If the record does not load, there are no fields to go on with, so this is its only
        // finding. After a successful load each later test runs whatever the earlier ones found.
        offer = Game::ChallengeOffer::Load(v.Assets(), record);
    } catch (const std::exception& e) {
        v.Report(record, e.what());
        return;
    }
    const std::string& composition = offer.CompositionPrefabPath();
    if (!Exists(v, composition)) {
        v.Report(record, "field '_compositionPrefabPath': template '" + composition +
                             "' does not exist; the offer popup shows the icon instead of the challenge");
    } else {
        try {
            if (!HoldsChallenge(v, ResolveAsset(v.Assets(), composition)))
                v.Report(record, "field '_compositionPrefabPath': template '" + composition +
                                     "' holds no challenge; the preview would show nothing of what is offered");
        } catch (const std::exception&) {
            // A template that does not build is reported by the template check.
        }
    }
    // The record gives the picture without its extension: "icons/gift" is looked for as
    // icons/gift.png under the asset root.
    const std::filesystem::path icon = v.Assets().Root() / (offer.IconPath() + ".png");
    std::error_code ec;
    if (offer.IconPath().empty() || !std::filesystem::is_regular_file(icon, ec))
        v.Report(record, "field '_iconPath': no picture '" + offer.IconPath() + ".png'; the report's offer icon shows nothing");
    if (offer.LevelIds().empty())
        v.Report(record, "field '_levelIds': no level; unlocking the offer would give the player nothing");
    // Null means no scene wrote a level table; without this return every id would be reported as
    // missing.
    if (!levels) return;
    // Reported by position, so an id listed twice gives two findings, unlike in CheckOrders.
    for (size_t i = 0; i < offer.LevelIds().size(); ++i)
        if (!levels->Has(offer.LevelIds()[i]))
            v.Report(record, "field '_levelIds[" + std::to_string(i) + "]': level " + std::to_string(offer.LevelIds()[i]) +
                                 " is not in the level table (" + levels->asset + ", " + LevelTableField +
                                 "); the player would be sent to a level that cannot load");
}

// The project record's own paths (tokens, emoji, offer records) are checked as it is read;
// here each offer record it names, once however many ids share it.
void CheckOffers(AssetValidator& v, const Table* levels) {
    Game::ProjectInstaller project;
    try {
        project = Game::ProjectInstaller::Load(v.Assets());
    } catch (const std::exception&) {
        return;  // reported with the project record
    }
    std::vector<std::string> checked;
    for (const auto& pair : project._challengeOfferPathsById) {
        const std::string& record = pair.Value();
        // Compares the path text: if ids 1 and 2 both name the same record, it is checked once and
        // its findings are not repeated.
        if (std::find(checked.begin(), checked.end(), record) != checked.end()) continue;
        checked.push_back(record);
        CheckOffer(v, record, levels);
    }
}

// The orders the remote values give: ids that each need an entry in a table.
struct Orders {
    std::string source;  // "the built-in remote defaults" or the file
    std::vector<int32_t> levels, worlds, offers;
};

// The offerPaths pointer is null when the project record did not load; offers are then not
// compared, while levels and worlds still are.
void CheckOrders(AssetValidator& v, const Orders& orders, const std::map<std::string, Table>& tables,
                 const Game::ProjectInstaller::ChallengeOfferPaths* offerPaths) {
    auto each = [&](const std::vector<int32_t>& ids, const char* what, const std::function<bool(int32_t)>& known,
                    const std::string& table) {
        // The comma expression below notes the id only once the first two tests have passed. For
        // ids 5, 7, 5 with only 7 known, there is one finding, for 5.
        std::vector<int32_t> told;  // an id listed twice is reported once
        for (int32_t id : ids)
            if (!known(id) && std::find(told.begin(), told.end(), id) == told.end() && (told.push_back(id), true))
                v.Report(orders.source, std::string("the ") + what + " order names " + what + " " + std::to_string(id) +
                                            ", which has no entry in " + table);
    };
    // A table that was found but has no usable entries is still compared, so every level id in the
    // order is then reported.
    if (const auto it = tables.find(LevelTableField); it != tables.end())
        each(orders.levels, "level", [&](int32_t id) { return it->second.Has(id); }, it->second.asset + ", " + LevelTableField);
    if (const auto it = tables.find(WorldTableField); it != tables.end())
        each(orders.worlds, "world", [&](int32_t id) { return it->second.Has(id); }, it->second.asset + ", " + WorldTableField);
    // A project without any offer shows none, whatever the order says.
    if (offerPaths && offerPaths->Count() > 0)
        each(orders.offers, "offer", [&](int32_t id) { return offerPaths->ContainsKey(id); },
             std::string(Game::ProjectInstaller::AssetPath) + ", _challengeOfferPathsById");
}

// A remote value is a JSON text, or, in a file a designer writes, the JSON itself.
std::string TextOf(const nlohmann::json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

void CheckRemoteOrders(AssetValidator& v, const std::map<std::string, Table>& tables) {
    // Must outlive the CheckOrders calls, because offerPaths points into it. It stays empty when
    // loading fails.
    std::optional<Game::ProjectInstaller> project;
    try {
        project = Game::ProjectInstaller::Load(v.Assets());
    } catch (const std::exception&) {
    }
    const auto* offerPaths = project ? &project->_challengeOfferPathsById : nullptr;

    const auto& levels = Game::LevelOrderJSONModel::Default();
    // Starts with the normal levels; the recurring ones are appended below so that one pass covers
    // both. Normal 1, 2 and recurring 2, 3 give 1, 2, 2, 3, and the repeated 2 is told at most
    // once.
    Orders defaults{"the built-in remote defaults", levels.Normal(), Game::WorldOrderJSONModel::Default().Recurring(),
                    Game::ChallengeOfferPopupJSONModel::Default().Order()};
    defaults.levels.insert(defaults.levels.end(), levels.Recurring().begin(), levels.Recurring().end());
    CheckOrders(v, defaults, tables, offerPaths);

    std::error_code ec;
    // The built-in orders are already checked at this point, so a project without this folder
    // loses nothing but the file checks.
    if (!std::filesystem::is_directory(v.Assets().Root() / "Settings", ec)) return;
    for (const std::string& path : v.Assets().List("Settings")) {
        const nlohmann::json* json = nullptr;
        try {
            json = &v.Assets().LoadJson(path);
        } catch (const std::exception&) {
            continue;  // reported by the JSON check
        }
        if (!json->is_object()) continue;
        // Made anew for each file. An order the file does not give stays an empty list and leads
        // to no finding.
        Orders orders{path, {}, {}, {}};
        bool any = false;
        // The three orders share one try: if one does not read, the file gets that finding and
        // none of its orders reach the tables.
        try {
            if (const auto it = json->find(Game::RemoteConfigManager::LevelOrderKey); it != json->end()) {
                const auto m = Game::LevelOrderJSONModel::FromJson(TextOf(*it));
                orders.levels = m.Normal();
                orders.levels.insert(orders.levels.end(), m.Recurring().begin(), m.Recurring().end());
                any = true;
            }
            if (const auto it = json->find(Game::RemoteConfigManager::WorldOrderKey); it != json->end()) {
                orders.worlds = Game::WorldOrderJSONModel::FromJson(TextOf(*it)).Recurring();
                any = true;
            }
            if (const auto it = json->find(Game::RemoteConfigManager::ChallengeOfferPopupKey); it != json->end()) {
                orders.offers = Game::ChallengeOfferPopupJSONModel::FromJson(TextOf(*it)).Order();
                any = true;
            }
        } catch (const std::exception& e) {
            v.Report(path, std::string("a remote order does not read: ") + e.what());
            continue;
        }
        // Other JSON files in the folder have none of the three keys and are passed over.
        if (any) CheckOrders(v, orders, tables, offerPaths);
    }
}

void CheckRecords(AssetValidator& v) {
    // Owns the tables for the whole check; the level pointer handed to CheckOffers points into
    // this map.
    const std::map<std::string, Table> tables = SceneTables(v);
    const auto levels = tables.find(LevelTableField);
    if (levels != tables.end()) CheckLevelTable(v, levels->second);
    if (const auto worlds = tables.find(WorldTableField); worlds != tables.end()) CheckWorldTable(v, worlds->second);
    CheckOffers(v, levels != tables.end() ? &levels->second : nullptr);
    CheckRemoteOrders(v, tables);
}

}  // namespace

void AddRecordRules(AssetValidator& validator) { validator.AddCheck(CheckRecords); }

}  // namespace Velmora::Tools
