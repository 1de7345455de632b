// The game's rules on its designer data. Sections:
//   - a template tree with placed templates resolved (what a level builds, before it is built)
//   - the project record: the chip templates and the token group template
//   - the levels: each track's platform, the node above it, its finish and the finish's parts
//   - the scenes: every popup the popup tables name exists
#include "asset_validator/game_rules.h"

#include "game/flow/project_installer.h"
#include "game/game_components.h"
#include "game/levels/level.h"

#include <map>
#include <string>
#include <vector>

namespace Velmora::Tools {

namespace {

// ---- a template tree with placed templates resolved ------------------------------------

struct ResolvedObject {
    std::string path;  // from the template root, "." for the root
    std::vector<Platform::TemplateComponent> components;
    std::vector<ResolvedObject> children;

    const Platform::TemplateComponent* Find(const std::string& type) const {
        for (const auto& c : components)
            if (c.type == type) return &c;
        return nullptr;
    }
    // Depth first in child order, the order the game's "first in children" searches take.
    const ResolvedObject* FindWith(const std::string& type) const {
        if (Find(type)) return this;
        for (const auto& child : children)
            if (const ResolvedObject* found = child.FindWith(type)) return found;
        return nullptr;
    }
};

// Deeper than any real level; a template that places itself is reported by the build check.
constexpr int MaxPlacementDepth = 16;

ResolvedObject Resolve(Platform::AssetDatabase& assets, const Platform::TemplateObject& object, const std::string& path,
                       int depth) {
    ResolvedObject out;
    out.path = path;
    if (object.IsPlaced()) {
        if (depth >= MaxPlacementDepth) return out;
        const Platform::TemplateObject& root = assets.LoadTemplate(object.templatePath).Root();
        out = Resolve(assets, root, path, depth + 1);
        // An override replaces fields of the placed root's first component of that type.
        for (const auto& [type, fields] : object.overrides)
            for (auto& c : out.components)
                if (c.type == type) {
                    for (const auto& [key, value] : fields.items()) c.fields[key] = value;
                    break;
                }
        return out;
    }
    out.components = object.components;
    for (const auto& child : object.children)
        out.children.push_back(Resolve(assets, child, Platform::ChildObjectPath(path, child.name.value_or("GameObject")), depth));
    return out;
}

ResolvedObject ResolveAsset(Platform::AssetDatabase& assets, const std::string& path) {
    return Resolve(assets, assets.LoadTemplate(path).Root(), ".", 0);
}

size_t ListSize(const Platform::TemplateComponent& c, const char* field) {
    const auto it = c.fields.find(field);
    return it != c.fields.end() && it->is_array() ? it->size() : 0;
}

// ---- the project record -----------------------------------------------------------------

void CheckRootComponent(AssetValidator& v, const std::string& field, const std::string& templatePath,
                        const char* type, const char* why) {
    if (!ResolveAsset(v.Assets(), templatePath).Find(type))
        v.Report(Game::ProjectInstaller::AssetPath, "field '" + field + "': template '" + templatePath + "' has no " + type +
                                                        " on its root object; " + why);
}

void CheckProjectRecord(AssetValidator& v) {
    Game::ProjectInstaller project;
    try {
        project = Game::ProjectInstaller::Load(v.Assets());
    } catch (const std::exception& e) {
        v.Report(Game::ProjectInstaller::AssetPath, e.what());
        return;
    }
    if (project._tokenPrefabs.empty())
        v.Report(Game::ProjectInstaller::AssetPath,
                 "field '_tokenPrefabs': the token template list is empty; starting tokens, token groups and the "
                 "finish's result pile are all made from it");
    for (size_t i = 0; i < project._tokenPrefabs.size(); ++i) {
        try {
            CheckRootComponent(v, "_tokenPrefabs[" + std::to_string(i) + "]", project._tokenPrefabs[i].Path(), "TokenEntity",
                               "the level cannot hand it to the runner");
        } catch (const std::exception& e) {
            v.Report(Game::ProjectInstaller::AssetPath, "field '_tokenPrefabs[" + std::to_string(i) + "]': " + e.what());
        }
    }
    if (project._tokenGroupPrefab.Empty()) {
        v.Report(Game::ProjectInstaller::AssetPath,
                 "field '_tokenGroupPrefab': no token group template is set; challenges pay their prizes with it");
        return;
    }
    try {
        CheckRootComponent(v, "_tokenGroupPrefab", project._tokenGroupPrefab.Path(), "TokenGroupEntity",
                           "challenges cannot pay their prizes with it");
    } catch (const std::exception& e) {
        v.Report(Game::ProjectInstaller::AssetPath, std::string("field '_tokenGroupPrefab': ") + e.what());
    }
}

// ---- the levels -------------------------------------------------------------------------

constexpr size_t WheelCount = 3;

std::string UsedBy(const std::vector<std::string>& records) {
    std::string text = "the '_levelPrefab' of " + records.front();
    if (records.size() > 1) text += " and " + std::to_string(records.size() - 1) + " more level(s)";
    return text;
}

void CheckTrack(AssetValidator& v, const std::string& track, const std::vector<std::string>& records) {
    const ResolvedObject root = ResolveAsset(v.Assets(), track);
    const std::string users = " (" + UsedBy(records) + ")";
    const ResolvedObject* platform = root.FindWith("PlatformEntity");
    if (!platform) {
        v.Report(track, "no object of the track has a PlatformEntity; the level finds its finish through it" + users);
        return;
    }
    if (platform == &root)
        v.Report(track, "object '.': the PlatformEntity sits on the track's root, but the level moves the platform's "
                        "parent node forward for every starting token: put it below a parent node" + users);
    const ResolvedObject* finish = platform->FindWith("FinishBlockEntity");
    if (!finish) {
        v.Report(track, "object '" + platform->path + "': no FinishBlockEntity under the PlatformEntity; the run cannot end" +
                            users);
        return;
    }
    const Platform::TemplateComponent& block = *finish->Find("FinishBlockEntity");
    const std::string where = "object '" + finish->path + "', component 'FinishBlockEntity', ";
    if (ListSize(block, "_slotMachineResultTransforms") == 0)
        v.Report(track, where + "field '_slotMachineResultTransforms': no result node; the won tokens are stacked on them" +
                            users);
    if (const size_t wheels = ListSize(block, "_wheelTransforms"); wheels < WheelCount)
        v.Report(track, where + "field '_wheelTransforms': " + std::to_string(wheels) + " wheel(s); the slot machine spins " +
                            std::to_string(WheelCount) + users);
}

void CheckLevels(AssetValidator& v) {
    // One report per track, however many levels share it.
    std::map<std::string, std::vector<std::string>> recordsByTrack;
    for (const std::string& path : v.Assets().List()) {
        const nlohmann::json* json = nullptr;
        try {
            json = &v.Assets().LoadJson(path);
        } catch (const std::exception&) {
            continue;  // reported by the JSON check
        }
        if (!json->is_object() || !json->contains("_levelPrefab")) continue;
        try {
            recordsByTrack[Game::Level::Load(v.Assets(), path).LevelPrefab().Path()].push_back(path);
        } catch (const std::exception& e) {
            v.Report(path, e.what());
        }
    }
    for (const auto& [track, records] : recordsByTrack) {
        try {
            CheckTrack(v, track, records);
        } catch (const std::exception& e) {
            v.Report(track, e.what());
        }
    }
}

// ---- the scenes -------------------------------------------------------------------------

void CheckPopupTables(AssetValidator& v, const std::string& scene, const Platform::TemplateObject& object,
                      const std::string& path) {
    for (const auto& c : object.components) {
        const auto it = c.fields.find("_popupViewPrefabPaths");
        if (it == c.fields.end() || !it->is_array()) continue;
        for (size_t i = 0; i < it->size(); ++i) {
            const auto& entry = (*it)[i];
            if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string() || !entry[1].is_string()) continue;
            const std::string popup = entry[1].get<std::string>();
            bool exists = false;
            try {
                exists = v.Assets().Exists(popup);
            } catch (const std::exception&) {
                exists = false;  // a path outside the asset root is no popup either
            }
            if (!exists)
                v.Report(scene, "object '" + path + "', component '" + c.type + "', field '_popupViewPrefabPaths[" +
                                    std::to_string(i) + "]': popup '" + entry[0].get<std::string>() + "' names asset '" +
                                    popup + "', which does not exist");
        }
    }
    for (const auto& child : object.children)
        CheckPopupTables(v, scene, child, Platform::ChildObjectPath(path, child.name.value_or("GameObject")));
}

void CheckScenes(AssetValidator& v) {
    for (const std::string& path : v.Assets().List("Scenes")) {
        try {
            CheckPopupTables(v, path, v.Assets().LoadTemplate(path).Root(), ".");
        } catch (const std::exception&) {
            // A scene that does not parse is reported by the template check.
        }
    }
}

}  // namespace

void AddGameRules(AssetValidator& validator, Platform::ComponentRegistry& registry) {
    Game::RegisterGameComponents(registry);
    validator.AddCheck(CheckProjectRecord);
    validator.AddCheck(CheckLevels);
    validator.AddCheck(CheckScenes);
}

}  // namespace Velmora::Tools
