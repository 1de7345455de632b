/*
 * The components list their fields in a static Describe, which the registry uses to bind JSON keys
 * to members. Marker and Group write to one shared log from their hooks, so a test can read back
 * the order in which objects woke and what they saw at that moment. The log outlives a single
 * test, so a test that reads it has to clear it first. TempAssetRoot supplies the files such
 * templates are loaded from.
 */
#pragma once
// Components and helpers shared by the asset tests: a hook recorder, a component with
// one field of every kind, a token-group stand-in, and throwaway asset roots on disk.
#include "platform/assets/component_registry.h"
#include "platform/assets/template_instantiator.h"
#include "platform/scene/scene_system.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace Velmora::Platform::AssetTests {

// A static inside an inline function is one object for the whole program, so the components and
// the tests in different source files see the same log. It is returned by mutable reference so
// that it can be cleared.
inline std::vector<std::string>& HookLog() {
    static std::vector<std::string> log;
    return log;
}

// Records injection and hooks; the label says which object it sits on.
class Marker : public Component {
public:
    static void Describe(Fields<Marker>& f) { f.Field("_label", &Marker::_label); }
    // Sets only _injectedByContainer. Awake looks at _injected, so an object injected through this
    // method alone still logs "(not injected)".
    void Inject(Container& /*container*/) { _injectedByContainer = true; }

    std::string _label;
    bool _injected = false;
    bool _injectedByContainer = false;

protected:
    void Awake() override { HookLog().push_back("Awake " + _label + (_injected ? "" : " (not injected)")); }
    void OnEnable() override { HookLog().push_back("OnEnable " + _label); }
};

// A dictionary of the game's utilities' shape: filled with Add, which refuses repeats.
class PriceTable {
public:
    // The scan comes before the append, so a repeated key throws and leaves items unchanged.
    // Entries stay in the order they were added, at the price of a linear search for each call.
    void Add(const std::string& key, int value) {
        for (const auto& [k, v] : items)
            if (k == key) throw std::invalid_argument("key '" + key + "' is already present");
        items.emplace_back(key, value);
    }
    std::vector<std::pair<std::string, int>> items;
};

enum class Lane { Left = 0, Middle = 1, Right = 2 };

class Group : public Component {
public:
    // FieldNames reports the fields in the order of these calls, and the registry test compares
    // that list exactly, so reordering them breaks it.
    static void Describe(Fields<Group>& f) {
        f.Field("_amount", &Group::_amount)
            .Field("_generateWhenLoad", &Group::_generateWhenLoad)
            .Field("_stackHolderTransforms", &Group::_stackHolderTransforms)
            .Field("_valueGo", &Group::_valueGo)
            .Field("_label", &Group::_label)
            .Field("_rootTransform", &Group::_rootTransform);
    }
    // The empty body is enough: having the method makes CanInject true. It takes the container as
    // const, where Marker takes it as non-const, so both signatures are covered.
    void Inject(const Container& /*container*/) {}

    int _amount = 0;
    bool _generateWhenLoad = false;
    std::vector<Ref<Transform>> _stackHolderTransforms;
    Ref<GameObject> _valueGo;
    Ref<Marker> _label;
    Ref<Transform> _rootTransform;

protected:
    // With an amount of 5, two stacks and a Marker labelled Price this logs "Awake Group amount=5
    // stacks=2 label=Price". The label is read through the reference, so it also shows whether the
    // other component had its own fields by then.
    void Awake() override {
        // What a component may rely on in Awake: fields, overrides and references are in.
        HookLog().push_back("Awake Group amount=" + std::to_string(_amount) +
                            " stacks=" + std::to_string(_stackHolderTransforms.size()) +
                            " label=" + (_label ? _label->_label : std::string("none")));
    }
};

// Has no Inject method, so the registry reports CanInject as false for it.
class Showcase : public Component {
public:
    static void Describe(Fields<Showcase>& f) {
        f.Field("_speed", &Showcase::_speed).Field("_ratio", &Showcase::_ratio).Field("_amount", &Showcase::_amount);
        f.Field("_bigCoins", &Showcase::_bigCoins).Field("_flag", &Showcase::_flag).Field("_title", &Showcase::_title);
        f.Field("_v2", &Showcase::_v2).Field("_v3", &Showcase::_v3).Field("_v4", &Showcase::_v4);
        f.Field("_cell", &Showcase::_cell).Field("_turn", &Showcase::_turn);
        f.Field("_tint", &Showcase::_tint).Field("_hexTint", &Showcase::_hexTint).Field("_palette", &Showcase::_palette);
        // The names have to be spelled out beside their values, because the enumerators' names are
        // not available at run time.
        f.Enum("_lane", &Showcase::_lane, {{"Left", Lane::Left}, {"Middle", Lane::Middle}, {"Right", Lane::Right}});
        f.Enum("_laneByNumber", &Showcase::_laneByNumber, {{"Left", Lane::Left}, {"Middle", Lane::Middle}, {"Right", Lane::Right}});
        f.Field("_steps", &Showcase::_steps).Field("_stacks", &Showcase::_stacks);
        f.Field("_prices", &Showcase::_prices).Field("_spots", &Showcase::_spots);
        f.Field("_rootTransform", &Showcase::_rootTransform).Field("_valueGo", &Showcase::_valueGo);
        f.Field("_groupLabel", &Showcase::_groupLabel).Field("_self", &Showcase::_self).Field("_group", &Showcase::_group);
        f.Field("_nextLevel", &Showcase::_nextLevel).Field("_pace", &Showcase::_pace);
    }

    float _speed = 0;
    double _ratio = 0;
    int _amount = 0;
    int64_t _bigCoins = 0;
    bool _flag = false;
    std::string _title;
    Vector2 _v2{0};
    Vector3 _v3{0};
    Vector4 _v4{0};
    Vector3Int _cell{0};
    Quaternion _turn{1, 0, 0, 0};
    Color _tint;
    Color _hexTint;
    std::vector<Color> _palette;
    Lane _lane = Lane::Left;
    Lane _laneByNumber = Lane::Left;
    std::vector<int> _steps;
    std::vector<Ref<Transform>> _stacks;
    PriceTable _prices;
    std::map<std::string, Vector3> _spots;
    Ref<Transform> _rootTransform;
    Ref<GameObject> _valueGo;
    Ref<Marker> _groupLabel;
    Ref<Showcase> _self;
    Ref<Group> _group;
    AssetRef _nextLevel;
    AnimationCurve _pace;
};

inline void RegisterTestComponents(ComponentRegistry& registry) {
    registry.Register<Marker>("Marker");
    registry.Register<Group>("Group");
    registry.Register<Showcase>("Showcase");
}

// A fresh asset root under the temp folder, removed afterwards.
class TempAssetRoot {
public:
    TempAssetRoot() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-assets-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and it
        // creates the folder under a name not yet in use. Test processes running side by side thus
        // get separate roots.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        _base = pattern;
        // The two folders are siblings, so "../outside" from the root reaches a real place and an
        // escape would find something to read.
        std::filesystem::create_directories(_base / "assets");
        std::filesystem::create_directories(_base / "outside");
    }
    ~TempAssetRoot() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        // Links are removed themselves, without touching what they point to.
        std::error_code ec;
        std::filesystem::remove_all(_base, ec);
    }
    // A copy would hold the same folder, and the first of the two to be destroyed would delete it
    // under the other.
    TempAssetRoot(const TempAssetRoot&) = delete;
    TempAssetRoot& operator=(const TempAssetRoot&) = delete;

    std::filesystem::path Root() const { return _base / "assets"; }
    std::filesystem::path Outside() const { return _base / "outside"; }

    // Writes `text` to <root>/<relative>, creating folders.
    void Write(const std::string& relative, const std::string& text) const { WriteFile(Root() / relative, text); }
    static void WriteFile(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement and can be read at once. Existing content is replaced.
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::filesystem::path _base;
};

inline std::filesystem::path FixtureRoot() { return std::filesystem::path(VELMORA_TEST_FIXTURES) / "assets"; }

}  // namespace Velmora::Platform::AssetTests
