// The game's rules on its designer data. Sections:
//   - a template tree with placed templates resolved (what a level builds, before it is built)
//   - the project record: the chip templates and the token group template
//   - the levels: each track's platform, the node above it, its finish and the finish's parts
//   - the scenes: every popup the popup tables name exists
//   - the chance-table challenges: lenses 0 and 1, dice and coin with rigid bodies, roulette nodes
//   - the contests: lenses 0 and 1, two contestants, chess piece lists and ending lengths, pull curves
//   - every challenge's lenses and outcomes, the races' lists and the emoji table: challenge_rules.h
//   - the language tables against the keys templates and code ask for: localization_rules.h
#include "asset_validator/game_rules.h"

#include "asset_validator/challenge_rules.h"
#include "asset_validator/localization_rules.h"
#include "asset_validator/record_rules.h"

#include "game/flow/game_components.h"
#include "game/flow/project_installer.h"
#include "game/levels/level.h"
#include "platform/ui/icon_glyphs.h"

#include <algorithm>
#include <cstdio>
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

    // Returns the first component of that type, or null. The pointer points into this object's own
    // vector, so the tree must outlive it.
    const Platform::TemplateComponent* Find(const std::string& type) const {
        for (const auto& c : components)
            if (c.type == type) return &c;
        return nullptr;
    }
    // The object at `relative` ("Board/Die0") below this one; "" or "." is this one.
    const ResolvedObject* FindPath(const std::string& relative) const {
        if (relative.empty() || relative == ".") return this;
        // Takes one name per call: "Board/Die0" gives name "Board" and rest "Die0"; in that child
        // "Die0" gives an empty rest, and the call after that returns the object itself. Without a
        // slash the npos count makes substr take the whole text.
        const size_t slash = relative.find('/');
        const std::string name = relative.substr(0, slash);
        const std::string rest = slash == std::string::npos ? "" : relative.substr(slash + 1);
        for (const auto& child : children) {
            // Only the last segment of the child's stored path is its name: "Board/Die0" is
            // compared as "Die0". The first child that matches decides, and a later sibling of the
            // same name is not tried.
            const size_t cut = child.path.rfind('/');
            if ((cut == std::string::npos ? child.path : child.path.substr(cut + 1)) == name) return child.FindPath(rest);
        }
        return nullptr;
    }
    // Depth first in child order, the order the game's "first in children" searches take.
    const ResolvedObject* FindWith(const std::string& type) const {
        // The object itself is tested before its children, so a caller can get back the object it
        // searched from; CheckTrack relies on this to notice a PlatformEntity on the root.
        if (Find(type)) return this;
        for (const auto& child : children)
            if (const ResolvedObject* found = child.FindWith(type)) return found;
        return nullptr;
    }
};

// Deeper than any real level; a template that places itself is reported by the build check.
constexpr int MaxPlacementDepth = 16;

// Copies the written tree into a ResolvedObject tree in which a placed object is replaced by the
// root of the template it names. The object keeps the path of the place where it stands, so
// findings name objects as seen from the outer asset. The depth argument counts nested placements,
// not levels of children.
ResolvedObject Resolve(Platform::AssetDatabase& assets, const Platform::TemplateObject& object, const std::string& path,
                       int depth) {
    ResolvedObject out;
    out.path = path;
    if (object.IsPlaced()) {
        // Ends the recursion of a template that places itself: at depth 16 the object comes back
        // with its path but no components or children.
        if (depth >= MaxPlacementDepth) return out;
        const Platform::TemplateObject& root = assets.LoadTemplate(object.templatePath).Root();
        // The inner template is resolved first, with its own overrides, and this object's
        // overrides are laid over the result. Where both set the same field, the outer value wins.
        out = Resolve(assets, root, path, depth + 1);
        // An override replaces fields of the placed root's first component of that type.
        for (const auto& [type, fields] : object.overrides)
            for (auto& c : out.components)
                if (c.type == type) {
                    // Fields are replaced one by one and the others stay: a lens with _index 0 and
                    // an override _index 1 ends with 1 and its remaining fields untouched. A value
                    // that is itself a list or object is replaced whole. An override for a type
                    // the root lacks changes nothing here.
                    for (const auto& [key, value] : fields.items()) c.fields[key] = value;
                    break;
                }
        // Components and children written on the placed object itself are not read; it contributes
        // only its template path, its overrides and its place.
        return out;
    }
    out.components = object.components;
    for (const auto& child : object.children)
        out.children.push_back(Resolve(assets, child, Platform::ChildObjectPath(path, child.name.value_or("GameObject")), depth));
    return out;
}

// Resolves from the top of an asset afresh on each call and lets load errors through, so callers
// have to run inside a try block.
ResolvedObject ResolveAsset(Platform::AssetDatabase& assets, const std::string& path) {
    return Resolve(assets, assets.LoadTemplate(path).Root(), ".", 0);
}

// A missing field, one that is not a list and an empty list all give 0, so a test for 0 covers the
// three cases.
size_t ListSize(const Platform::TemplateComponent& c, const char* field) {
    const auto it = c.fields.find(field);
    return it != c.fields.end() && it->is_array() ? it->size() : 0;
}

// ---- the project record -----------------------------------------------------------------

void CheckRootComponent(AssetValidator& v, const std::string& field, const std::string& templatePath,
                        const char* type, const char* why) {
    // Find, not FindWith: the component has to be on the root itself, not on a child. The resolved
    // tree lives only for this expression, which is enough because the pointer is just tested for
    // null.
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
        // Each entry has its own try, so a template that fails to load is reported under its
        // index, such as _tokenPrefabs[2], and the entries after it are still checked.
        try {
            CheckRootComponent(v, "_tokenPrefabs[" + std::to_string(i) + "]", project._tokenPrefabs[i].Path(), "TokenEntity",
                               "the level cannot hand it to the runner");
        } catch (const std::exception& e) {
            v.Report(Game::ProjectInstaller::AssetPath, "field '_tokenPrefabs[" + std::to_string(i) + "]': " + e.what());
        }
    }
    // An unset reference is reported here and ends the check, so no empty path is passed to
    // LoadTemplate below.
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
    // Needs at least one record for front(). CheckLevels guarantees it, as a track enters its map
    // together with the first level that names it. Three records give the first one's path and
    // "and 2 more level(s)".
    std::string text = "the '_levelPrefab' of " + records.front();
    if (records.size() > 1) text += " and " + std::to_string(records.size() - 1) + " more level(s)";
    return text;
}

// Follows the chain the level uses: platform, then finish below it, then the finish's lists. A
// missing link ends the check, since the next step starts from it.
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
    // Searched from the platform, not from the root, so a finish elsewhere in the track counts as
    // missing.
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
    // Only too few wheels are reported: 2 gives a finding, 3 or more pass.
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
            // Load and Path run before the map entry is made, so a level that fails to load leaves
            // no track with an empty list of records.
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
    // Reads the scene as it is written, without resolving placed templates, so only components set
    // down in the scene itself are looked at. A component with a _popupViewPrefabPaths list is
    // taken whatever its type.
    for (const auto& c : object.components) {
        const auto it = c.fields.find("_popupViewPrefabPaths");
        if (it == c.fields.end() || !it->is_array()) continue;
        for (size_t i = 0; i < it->size(); ++i) {
            const auto& entry = (*it)[i];
            // An entry is a pair of strings, popup name and asset path, as in ["Shop",
            // "Popups/Shop"]. Other forms are passed over here, and this also keeps the two get
            // calls below from throwing.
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

// ---- the chance-table challenges ---------------------------------------------------------

// The lens indices under `object`, each once, in the order they are met (a lens without
// `_index` bets on outcome 0).
void CollectLensIndices(const ResolvedObject& object, std::vector<int>& indices) {
    // ResolvedObject holds no active flag here, so lenses on inactive objects count as well. An
    // _index that is not an integer counts as 0, like a missing one.
    if (const Platform::TemplateComponent* lens = object.Find("LensEntity")) {
        const auto it = lens->fields.find("_index");
        const int index = it != lens->fields.end() && it->is_number_integer() ? it->get<int>() : 0;
        if (std::find(indices.begin(), indices.end(), index) == indices.end()) indices.push_back(index);
    }
    for (const auto& child : object.children) CollectLensIndices(child, indices);
}

// Checks one challenge component against the composition it sits on. It keeps references only, so
// the asset path, resolved root and component must outlive it; callers make one per component
// inside their loop. Node paths are read from the root, and findings name object '.', so the
// component has to be on the root.
class ChanceTableCheck {
public:
    ChanceTableCheck(AssetValidator& v, const std::string& asset, const ResolvedObject& root,
                     const Platform::TemplateComponent& challenge)
        : _v(v), _asset(asset), _root(root), _challenge(challenge) {}

    // Both outcomes have a lens, and no lens bets on anything else.
    void Lenses() {
        // Lenses are gathered from the whole composition. With indices 0 and 2 there are two
        // findings: outcome 1 has no lens, and 2 is no outcome.
        std::vector<int> indices;
        CollectLensIndices(_root, indices);
        for (int wanted : {0, 1})
            if (std::find(indices.begin(), indices.end(), wanted) == indices.end())
                Report("no lens of index " + std::to_string(wanted) + "; the challenge has the two outcomes 0 and 1");
        for (int index : indices)
            if (index != 0 && index != 1)
                Report("a lens of index " + std::to_string(index) + ", which is no outcome of the challenge (0 and 1 only)");
    }

    // The node a field names; reported when unset or missing.
    const ResolvedObject* Node(const std::string& field, const nlohmann::json* value, const char* role) {
        // A null pointer from Value, a value that is not a string and an empty string all count as
        // not set. The empty string has to be caught here because FindPath would answer it with
        // the root.
        if (!value || !value->is_string() || value->get<std::string>().empty()) {
            Report(field, std::string("not set; it is ") + role);
            return nullptr;
        }
        const ResolvedObject* node = _root.FindPath(value->get<std::string>());
        if (!node) Report(field, "'" + value->get<std::string>() + "' is no object of the composition; it should be " + role);
        return node;
    }
    const ResolvedObject* Node(const char* field, const char* role) { return Node(field, Value(field), role); }

    // A thrown body: its component and a rigid body on the same object.
    void Body(const std::string& field, const ResolvedObject& node, const char* entity) {
        if (!node.Find(entity)) Report(field, "'" + Name(node) + "' has no " + entity);
        if (!node.Find("Rigidbody"))
            Report(field, "'" + Name(node) + "' has no Rigidbody; it cannot be thrown nor come to rest");
    }

    // A list of exactly `count` nodes.
    std::vector<const ResolvedObject*> Nodes(const char* field, size_t count, const char* role) {
        const nlohmann::json* list = Value(field);
        const size_t size = list && list->is_array() ? list->size() : 0;
        std::vector<const ResolvedObject*> nodes;
        // A wrong length gives one finding and an empty result; the entries are not looked at.
        if (size != count) {
            Report(field, std::to_string(size) + " entries; the challenge needs " + std::to_string(count) + ", " + role);
            return nodes;
        }
        // One slot is pushed per entry, null where Node reported a problem, so positions still
        // match the list.
        for (size_t i = 0; i < size; ++i)
            nodes.push_back(Node(std::string(field) + "[" + std::to_string(i) + "]", &(*list)[i], role));
        return nodes;
    }

    // Null when the field is absent; otherwise a pointer into the component's own JSON, of
    // whatever type was written there, so callers test the type first.
    const nlohmann::json* Value(const char* field) const {
        const auto it = _challenge.fields.find(field);
        return it == _challenge.fields.end() ? nullptr : &*it;
    }
    void Report(const std::string& field, const std::string& what) {
        _v.Report(_asset, "object '.', component '" + _challenge.type + "', field '" + field + "': " + what);
    }
    void Report(const std::string& what) { _v.Report(_asset, "object '.', component '" + _challenge.type + "': " + what); }

private:
    static std::string Name(const ResolvedObject& node) { return node.path; }

    AssetValidator& _v;
    const std::string& _asset;
    const ResolvedObject& _root;
    const Platform::TemplateComponent& _challenge;
};

// Only components on the root are considered, and a type not named in a branch passes without a
// finding. Each branch starts with the lens rule and then names the nodes that type needs.
void CheckChanceTable(AssetValidator& v, const std::string& asset, const ResolvedObject& root) {
    for (const auto& component : root.components) {
        ChanceTableCheck check(v, asset, root, component);
        if (component.type == "DiceChallengeEntity") {
            check.Lenses();
            check.Node("_diceBoardTransform", "the board that sinks after the throw");
            const nlohmann::json* dice = check.Value("_diceEntities");
            const size_t count = dice && dice->is_array() ? dice->size() : 0;
            // Fewer than two dice ends the work on this component, as the result could not be
            // read. With more, each die is checked, not just the first two.
            if (count < 2) {
                check.Report("_diceEntities", std::to_string(count) + " dice; the result reads the first two");
                continue;
            }
            for (size_t i = 0; i < count; ++i) {
                const std::string field = "_diceEntities[" + std::to_string(i) + "]";
                if (const ResolvedObject* die = check.Node(field, &(*dice)[i], "a die")) check.Body(field, *die, "DiceEntity");
            }
        } else if (component.type == "CoinFlipChallengeEntity") {
            check.Lenses();
            check.Node("_diceBoardTransform", "the board that sinks after the throw");
            if (const ResolvedObject* coin = check.Node("_coinEntity", "the coin")) check.Body("_coinEntity", *coin, "CoinEntity");
        } else if (component.type == "RouletteChallengeEntity") {
            check.Lenses();
            check.Node("_rouletteTransform", "the table that sinks");
            check.Node("_rouletteInsideTransform", "the turning wheel");
            check.Node("_ballPivotTransform", "the pivot that carries the ball round");
            check.Node("_ballTransform", "the ball");
        } else if (component.type == "RouletteMarketingChallengeEntity") {
            check.Lenses();
            check.Nodes("_rouletteTransforms", 4, "one table per wheel");
            check.Nodes("_rouletteInsideTransforms", 4, "one turning wheel per wheel");
            check.Nodes("_ballPivotTransforms", 4, "one ball pivot per wheel");
            check.Nodes("_ballTransforms", 4, "one ball per wheel");
        }
    }
}

// Every composition whose root holds a chance-table challenge: its field paths are read
// from that root.
void CheckChanceTables(AssetValidator& v) {
    for (const std::string& path : v.Assets().List()) {
        try {
            const nlohmann::json& json = v.Assets().LoadJson(path);
            if (!AssetValidator::LooksLikeTemplate(json)) continue;
            CheckChanceTable(v, path, ResolveAsset(v.Assets(), path));
        } catch (const std::exception&) {
            // Reported by the JSON and template checks.
        }
    }
}

// ---- the contests ------------------------------------------------------------------------

// Every contest has two lenses (0 and 1) and two contestants; the chess board needs its
// two piece lists of one length and the lengths of its four endings, the strongman pull
// at least one easing curve.
void CheckContest(AssetValidator& v, const std::string& asset, const ResolvedObject& root) {
    // Type name and the field that lists its two contestants. Chess has a null field, as it is
    // checked by its piece lists instead.
    const struct {
        const char* type;
        const char* contestants;
    } contests[] = {
        {"BasketballChallengeEntity", "_basketballPlayerEntities"}, {"BeverageChallenge", "_manEntities"},
        {"BowlingChallengeEntity", "ballScripts"}, {"SausageChallenge", "_kidEntities"},
        {"StrongManChallengeEntity", "mans"}, {"WomanFightChallengeEntity", "_womanEntities"},
        {"ChessChallengeEntity", nullptr},
    };
    for (const auto& component : root.components)
        for (const auto& contest : contests) {
            if (component.type != contest.type) continue;
            ChanceTableCheck check(v, asset, root, component);
            check.Lenses();
            // A contestant without its component is reported by the template check (the field
            // holds a reference to that component).
            if (contest.contestants) check.Nodes(contest.contestants, 2, "exactly two contestants");
            if (component.type == "ChessChallengeEntity") {
                const nlohmann::json* black = check.Value("blackPieces");
                const nlohmann::json* white = check.Value("whitePieces");
                const size_t b = black && black->is_array() ? black->size() : 0;
                const size_t w = white && white->is_array() ? white->size() : 0;
                // Testing b == 0 as well catches two empty or missing lists, which would pass as
                // equal: 0 and 0 is reported, so is 16 and 15, while 16 and 16 passes.
                if (b != w || b == 0)
                    check.Report("blackPieces", std::to_string(b) + " black and " + std::to_string(w) +
                                                    " white pieces; both sides need the same number, at least one");
                const nlohmann::json* lengths = check.Value("animLengths");
                const size_t n = lengths && lengths->is_array() ? lengths->size() : 0;
                if (n != 4)
                    check.Report("animLengths", std::to_string(n) + " entries; the board has four endings, one length each");
                // Node reports a missing board itself; the Animator is asked for only on a board
                // that was found.
                if (const ResolvedObject* board = check.Node("tableAnimator", "the board's animator (integer \"state\")"))
                    if (!board->Find("Animator")) check.Report("tableAnimator", "'" + board->path + "' has no Animator");
                check.Node("challengeTransform", "the board that sinks");
            } else if (component.type == "StrongManChallengeEntity") {
                const nlohmann::json* curves = check.Value("animCurves");
                if (!curves || !curves->is_array() || curves->empty())
                    check.Report("animCurves", "no curve; the pull is eased by one drawn from them");
                check.Node("destination", "the goal line");
                check.Node("challengeObjects", "the props that sink");
            } else if (component.type == "BasketballChallengeEntity") {
                check.Node("_rimTransform", "the rim the shots aim at");
                check.Node("_hoopTransform", "the hoop that sinks");
            } else if (component.type == "BowlingChallengeEntity") {
                check.Node("challengeTransform", "the lane that sinks");
            }
        }
}

void CheckContests(AssetValidator& v) {
    for (const std::string& path : v.Assets().List()) {
        try {
            const nlohmann::json& json = v.Assets().LoadJson(path);
            if (!AssetValidator::LooksLikeTemplate(json)) continue;
            CheckContest(v, path, ResolveAsset(v.Assets(), path));
        } catch (const std::exception&) {
            // Reported by the JSON and template checks.
        }
    }
}

// Icons draw from a fixed set baked from the icon font: a label's private-use character
// or an image's "Icons/<name>" outside it would show nothing on screen.
void CheckIconUse(AssetValidator& v, const std::string& asset, const nlohmann::json& node, const std::string& object) {
    // Shared by written components and overrides. The fields argument is the object that directly
    // holds _text and _sprite: the whole component entry for a component, the value under the type
    // name for an override.
    auto checkFields = [&](const std::string& type, const nlohmann::json& fields) {
        if (!fields.is_object()) return;
        const std::string where = "object '" + object + "', component '" + type + "', field ";
        if (auto t = fields.find("_text"); t != fields.end() && t->is_string()) {
            const std::string text = t->get<std::string>();
            for (size_t i = 0; i < text.size();) {
                const auto c = static_cast<unsigned char>(text[i]);
                // The lead byte gives the length in UTF-8: below 0x80 one byte, 110xxxxx two,
                // 1110xxxx three, anything else is taken as four.
                const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
                // The mask keeps the payload bits of the lead byte: 0x7F >> 3 is 0x0F for a
                // three-byte character. For the bytes EE 80 81 this gives 0xE, then 0x380, then
                // 0xE001 as the two following bytes add six bits each.
                uint32_t cp = n == 1 ? c : (c & (0x7Fu >> n));
                for (size_t k = 1; k < n && i + k < text.size(); ++k)
                    cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
                i += n;
                if (Platform::IsIconCodepoint(cp) && !Platform::IsKnownIcon(cp)) {
                    char hex[16];
                    std::snprintf(hex, sizeof hex, "U+%04X", cp);
                    v.Report(asset, where + "'_text': icon " + hex +
                                        " is not one of the icons the game draws (platform/ui/icon_glyphs.h)");
                }
            }
        }
        if (auto sp = fields.find("_sprite"); sp != fields.end() && sp->is_string()) {
            const std::string sprite = sp->get<std::string>();
            // With position 0, rfind matches only at the start, so it works as a prefix test; the
            // 6 below is the length of "Icons/".
            if (sprite.rfind("Icons/", 0) == 0) {
                const std::string name = sprite.substr(6);
                const bool known = std::any_of(Platform::IconGlyphs.begin(), Platform::IconGlyphs.end(),
                                               [&](const Platform::IconGlyph& g) { return g.name == name; });
                if (!known)
                    v.Report(asset, where + "'_sprite': '" + sprite +
                                        "' names no icon the game draws (platform/ui/icon_glyphs.h)");
            }
        }
    };
    if (!node.is_object()) return;
    if (auto comps = node.find("components"); comps != node.end() && comps->is_array())
        for (const auto& c : *comps)
            if (c.is_object()) checkFields(c.value("type", std::string("?")), c);
    // Overrides are keyed by component type and are read as written; the placed template they
    // change is not opened from here.
    if (auto overrides = node.find("overrides"); overrides != node.end() && overrides->is_object())
        for (auto it = overrides->begin(); it != overrides->end(); ++it) checkFields(it.key(), it.value());
    if (auto children = node.find("children"); children != node.end() && children->is_array())
        for (const auto& child : *children) {
            const std::string name = child.is_object() ? child.value("name", std::string("?")) : std::string("?");
            // Children of the root drop the ".", so paths read "Board" and then "Board/Die0".
            CheckIconUse(v, asset, child, object == "." ? name : object + "/" + name);
        }
}

void CheckIcons(AssetValidator& v) {
    for (const std::string& path : v.Assets().List()) {
        try {
            const nlohmann::json& json = v.Assets().LoadJson(path);
            if (AssetValidator::LooksLikeTemplate(json)) CheckIconUse(v, path, json, ".");
        } catch (const std::exception&) {
            // Reported by the JSON and template checks.
        }
    }
}

}  // namespace

// The registry has to be the one the validator was constructed with: the validator holds it as
// const, and both the template build and the challenge rules look component types up there. Call
// this once and before Run; a second call would add each check again and double its findings.
// Findings follow the order of registration, after the built-in JSON and template pass.
void AddGameRules(AssetValidator& validator, Platform::ComponentRegistry& registry) {
    Game::RegisterGameComponents(registry);
    validator.AddCheck(CheckProjectRecord);
    validator.AddCheck(CheckLevels);
    validator.AddCheck(CheckScenes);
    validator.AddCheck(CheckChanceTables);
    validator.AddCheck(CheckContests);
    validator.AddCheck(CheckIcons);
    AddChallengeRules(validator);
    AddLocalizationRules(validator);
    AddRecordRules(validator);
}

}  // namespace Velmora::Tools
