/*
 * Checks how TemplateInstantiator turns JSON assets into live object trees in a scene: field
 * values, references, overrides of placed templates, injection and hook order, destruction and
 * error messages. Each test gets a fresh fixture that ties one registry and one database over the
 * fixture assets to an instantiator; tests that need special assets write them to a TempAssetRoot
 * and put a second database and instantiator over it. The test components and the injector append
 * to HookLog, which the order and failure tests then read. A bad template or a failing injection
 * must surface as AssetError and leave the scene's root count as it was.
 */
#include "platform/assets/template_instantiator.h"

#include "asset_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

using namespace Velmora::Platform;
using namespace Velmora::Platform::AssetTests;

namespace {

// Member order matters here: db and registry are declared before instantiator because its
// constructor takes both. Members are destroyed in reverse, so system, declared first, outlives
// the instantiator, the database and the registry.
class TemplateInstantiation : public ::testing::Test {
protected:
    TemplateInstantiation() : db(FixtureRoot()), instantiator(db, registry) {
        RegisterTestComponents(registry);
        // The log lives outside the fixture, so lines from an earlier test would otherwise show up
        // in the exact comparisons below.
        HookLog().clear();
    }

    Scene& TestScene() { return system.ActiveScene(); }

    SceneSystem system;
    ComponentRegistry registry;
    AssetDatabase db;
    TemplateInstantiator instantiator;
    // Tests pass this by pointer, and those that leave the argument out build without it. It is
    // called for a component of any type but marks and logs only Markers, so other components
    // leave no Inject line in the log.
    Injector injector = [](Component& c) {
        if (auto* m = dynamic_cast<Marker*>(&c)) {
            m->_injected = true;
            HookLog().push_back("Inject " + m->_label);
        }
    };
};

}  // namespace

TEST_F(TemplateInstantiation, BuildsTheObjectTreeWithItsDesignerValues) {
    GameObject& track = instantiator.Instantiate("Levels/Showcase", TestScene());
    EXPECT_EQ(track.Name(), "Track");
    EXPECT_EQ(track.Tag(), "Finish");
    EXPECT_EQ(track.Layer(), 3);
    EXPECT_TRUE(track.ActiveInHierarchy());
    EXPECT_EQ(TestScene().FindRoot("Track"), &track);

    Transform* left = track.GetTransform().Find("Lanes/Left");
    // ASSERT rather than EXPECT, because the lines below dereference the pointer and must not run
    // when the lookup fails.
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->LocalPosition(), Vector3(-2, 0, 0));
    // The angle is compared with a tolerance, while the position and scale above and below must
    // match exactly.
    EXPECT_NEAR(left->LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(left->LocalScale(), Vector3(2, 2, 2));
    // The root has layer 3 and tag Finish, yet this child reports 0 and Untagged: layer and tag
    // are not inherited from the parent.
    EXPECT_EQ(left->GetGameObject().Layer(), 0);
    EXPECT_EQ(left->GetGameObject().Tag(), "Untagged");
    GameObject& hidden = track.GetTransform().Find("Lanes/Hidden")->GetGameObject();
    EXPECT_FALSE(hidden.ActiveSelf());
    // The component exists and can be found, but an inactive object does not get Awake as part of
    // being instantiated.
    EXPECT_FALSE(hidden.GetComponent<Marker>()->HasAwoken());
}

TEST_F(TemplateInstantiation, ReadsEveryKindOfDesignerField) {
    GameObject& track = instantiator.Instantiate("Levels/Showcase", TestScene());
    const Showcase& s = *track.GetComponent<Showcase>();
    // 8.5 and 0.25 have exact binary forms, so these two can be compared without a tolerance.
    EXPECT_EQ(s._speed, 8.5f);
    EXPECT_EQ(s._ratio, 0.25);
    EXPECT_EQ(s._amount, -3);
    // The value is beyond the 32-bit limit of 2147483647, so a reader that went through int would
    // lose it.
    EXPECT_EQ(s._bigCoins, 12345678901);
    EXPECT_TRUE(s._flag);
    EXPECT_EQ(s._title, "Level 3");
    EXPECT_EQ(s._v2, Vector2(1, 2));
    EXPECT_EQ(s._v3, Vector3(1, 2, 3));
    EXPECT_EQ(s._v4, Vector4(1, 2, 3, 4));
    EXPECT_EQ(s._cell, Vector3Int(4, -5, 6));
    const Vector3 turned = s._turn * Math::Forward;  // 90 degrees about y takes forward to right
    EXPECT_NEAR(turned.x, 1.0f, 1e-5f);
    EXPECT_NEAR(turned.z, 0.0f, 1e-5f);
    EXPECT_EQ(s._tint, Color(1, 0.5f, 0, 1));
    // The alpha is one byte scaled to 0..1, here 128 / 255, about 0.502; the expected value
    // repeats that division so that both sides round alike.
    EXPECT_EQ(s._hexTint, Color(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(s._palette, (std::vector<Color>{Color(0, 0, 0, 1), Color(0, 1, 0, 1)}));
    // Two ways to write an enum are covered, by name here and by number in the next field.
    EXPECT_EQ(s._lane, Lane::Right);
    EXPECT_EQ(s._laneByNumber, Lane::Middle);
    // The list keeps the order of the asset; sorting it would give 1, 2, 3.
    EXPECT_EQ(s._steps, (std::vector<int>{3, 1, 2}));
    // Entries stay in written order too: "small" comes before "large", which an alphabetical
    // container would reverse.
    EXPECT_EQ(s._prices.items, (std::vector<std::pair<std::string, int>>{{"small", 10}, {"large", 25}}));
    EXPECT_EQ(s._spots.at("gate"), Vector3(0, 0, 40));
    EXPECT_EQ(s._spots.at("finish"), Vector3(0, 0, 90));
    EXPECT_EQ(s._nextLevel.Path(), "Runner/TokenGroup");
    // Guards the indexing of Keys() below. A key holds time, value, in tangent and out tangent, so
    // the second one is time 1, value 10 and a slope of 4 on both sides.
    ASSERT_EQ(s._pace.Length(), 3);
    EXPECT_EQ(s._pace.Keys()[1], (Keyframe{1, 10, 4, 4}));
    EXPECT_EQ(s._pace.Keys()[2], (Keyframe{2, 12, 0, 0}));
}

TEST_F(TemplateInstantiation, ResolvesReferencesByPathFromTheTemplateRoot) {
    GameObject& track = instantiator.Instantiate("Levels/Showcase", TestScene());
    Transform& t = track.GetTransform();
    const Showcase& s = *track.GetComponent<Showcase>();
    EXPECT_EQ(s._rootTransform.Get(), t.Find("Lanes"));
    EXPECT_EQ(s._valueGo.Get(), &t.Find("Group_3/Value")->GetGameObject());
    // The path leads to an object, and the type of the field decides what is taken from it: here
    // the Marker on that object, in the lines above a Transform and a GameObject.
    EXPECT_EQ(s._groupLabel.Get(), t.Find("Group_3/Value/Label")->GetGameObject().GetComponent<Marker>());
    EXPECT_EQ(s._self.Get(), &s);
    ASSERT_EQ(s._stacks.size(), 2u);
    // The expected targets run Stack1, then Stack0, so a list filled in tree order instead of the
    // order written in the asset would fail here.
    EXPECT_EQ(s._stacks[0].Get(), t.Find("Group_3/Root/Stack1"));
    EXPECT_EQ(s._stacks[1].Get(), t.Find("Group_3/Root/Stack0"));

    // Paths written inside the placed template start at its own root.
    const Group& g = *s._group;
    Transform& groupRoot = *t.Find("Group_3");
    EXPECT_EQ(&g.GetGameObject(), &groupRoot.GetGameObject());
    ASSERT_EQ(g._stackHolderTransforms.size(), 2u);
    // The same object is Group_3/Root/Stack0 seen from the track and Root/Stack0 seen from the
    // group.
    EXPECT_EQ(g._stackHolderTransforms[0].Get(), groupRoot.Find("Root/Stack0"));
    EXPECT_EQ(g._label->_label, "label");
}

// Builds the level, where the placed template is overridden, and then the bare template, and
// compares the two. Values the level does not override must come through from the placed template.
TEST_F(TemplateInstantiation, APlacedTemplateTakesItsOverrides) {
    GameObject& track = instantiator.Instantiate("Levels/Showcase", TestScene());
    GameObject& group = track.GetTransform().Find("Group_3")->GetGameObject();
    EXPECT_EQ(group.Name(), "Group_3");
    EXPECT_EQ(group.GetTransform().LocalPosition(), Vector3(1.5f, 0, 84));
    EXPECT_EQ(group.Layer(), 15);  // kept from the placed template
    EXPECT_EQ(group.Tag(), "TokenGroup");
    const Group& g = *group.GetComponent<Group>();
    EXPECT_EQ(g._amount, 12);
    EXPECT_TRUE(g._generateWhenLoad);
    // An overriding path is read in the asset that wrote it: the level.
    EXPECT_EQ(g._rootTransform.Get(), track.GetTransform().Find("Lanes"));

    // The template itself is untouched by the level's overrides.
    GameObject& plain = instantiator.Instantiate("Runner/TokenGroup", TestScene());
    // Instantiated second on purpose: had the level written its overrides into the loaded
    // template, this instance would show Group_3 and 12 instead of TokenGroup and 1.
    EXPECT_EQ(plain.Name(), "TokenGroup");
    EXPECT_EQ(plain.GetComponent<Group>()->_amount, 1);
    EXPECT_EQ(plain.GetComponent<Group>()->_rootTransform.Get(), plain.GetTransform().Find("Root"));
    EXPECT_FALSE(plain.GetComponent<Group>()->_generateWhenLoad);
}

// Compares the whole log, so both the order and the absence of extra calls are checked. Injection
// finishes for the entire tree before the first Awake; after that each object gets Awake and
// OnEnable before the next object in tree order starts.
TEST_F(TemplateInstantiation, HooksRunInTreeOrderAfterEveryComponentIsInjected) {
    GameObject& world = GameObject::Create(TestScene(), "World");
    GameObject& track = instantiator.Instantiate("Levels/Showcase", &world.GetTransform(), &injector);
    EXPECT_EQ(track.GetTransform().Parent(), &world.GetTransform());
    // "hidden" is injected but has no Awake or OnEnable line, because its object is inactive. The
    // Group line prints amount=12, two stacks and the label, which shows that overrides and
    // references are already in place when Awake runs, even though the label's own Awake comes
    // later.
    const std::vector<std::string> expected = {
        "Inject track", "Inject left", "Inject hidden", "Inject group", "Inject label",
        "Awake track", "OnEnable track", "Awake left", "OnEnable left",
        "Awake Group amount=12 stacks=2 label=label", "Awake group", "OnEnable group",
        "Awake label", "OnEnable label",
    };
    EXPECT_EQ(HookLog(), expected);
}

// A template remembers the types its components name; another registry, also one made
// later at the same address, may name other types with the same names.
TEST_F(TemplateInstantiation, EachRegistryBuildsTheTypesItRegistered) {
    // Two distinct types that are both registered as "Paint" below, so only the registry in use
    // can decide which one is built.
    class Blue : public Component {};
    class Green : public Component {};
    TempAssetRoot tmp;
    tmp.Write("Paint.json", R"({"components": [{"type": "Paint"}]})");
    // One database serves all four builds, so whatever a template remembers from one registry is
    // still around when the next one is used.
    AssetDatabase local(tmp.Root());
    // The registry lives on the heap and dies when the lambda returns, which lets the next one
    // land at the same address. The object belongs to the scene and outlasts the temporary
    // instantiator, and the result is reduced to two flags before the registry goes.
    const auto build = [&](auto registerPaint) {
        auto r = std::make_unique<ComponentRegistry>();
        registerPaint(*r);
        GameObject& go = TemplateInstantiator(local, *r).Instantiate("Paint", TestScene());
        return std::pair{go.GetComponent<Blue>() != nullptr, go.GetComponent<Green>() != nullptr};
    };
    // Gives the sequence Blue, Green, Blue, Green, so the second round also asks for Blue after
    // the template was last built with Green.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(build([](ComponentRegistry& r) { r.Register<Blue>("Paint"); }), std::pair(true, false));
        EXPECT_EQ(build([](ComponentRegistry& r) { r.Register<Green>("Paint"); }), std::pair(false, true));
    }
}

TEST_F(TemplateInstantiation, AnInactiveRootWakesOnlyWhenActivated) {
    TempAssetRoot tmp;
    tmp.Write("Sleeper.json", R"({"name": "Sleeper", "active": false,
        "components": [{"type": "Marker", "_label": "sleeper"}]})");
    AssetDatabase local(tmp.Root());
    TemplateInstantiator inst(local, registry);
    // Uses the fixture's registry with the local database; passing the injector shows that
    // injection does not wait for activation.
    GameObject& go = inst.Instantiate("Sleeper", TestScene(), &injector);
    EXPECT_FALSE(go.ActiveSelf());
    // The whole log is compared, so neither Awake nor OnEnable may have run yet.
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"Inject sleeper"}));
    go.SetActive(true);
    EXPECT_EQ(HookLog().back(), "OnEnable sleeper");
}

TEST_F(TemplateInstantiation, DestroyingTheInstanceEmptiesEveryReferenceToIt) {
    GameObject& track = instantiator.Instantiate("Levels/Showcase", TestScene());
    Showcase& s = *track.GetComponent<Showcase>();
    // Held outside the instance, so these show that references from anywhere are emptied, not just
    // those between parts of the tree.
    Ref<Showcase> showcase = &s;
    Ref<GameObject> trackRef = &track;

    // Destroying part of the instance empties the references the rest holds to it.
    Object::DestroyImmediate(&s._group->GetGameObject());
    // The group, its label, the value object and both stacks sit under Group_3, so they go
    // together with no end of frame in between. _rootTransform points at Lanes, outside that
    // subtree, and has to stay set.
    EXPECT_FALSE(s._group);
    EXPECT_FALSE(s._groupLabel);
    EXPECT_FALSE(s._valueGo);
    for (const auto& r : s._stacks) EXPECT_FALSE(r);
    EXPECT_TRUE(s._rootTransform);

    // Copied out before the track is destroyed: s refers to a component of that track and must not
    // be read once EndOfFrame has removed it.
    const std::vector<Ref<Transform>> held = {s._rootTransform, Ref<Transform>(&track.GetTransform())};
    const Ref<Showcase> self = s._self;
    Object::Destroy(&track);  // at the end of the frame
    // Destroy only schedules the removal, so the reference still holds until EndOfFrame runs.
    EXPECT_TRUE(showcase);
    system.EndOfFrame();
    EXPECT_FALSE(showcase);
    EXPECT_FALSE(trackRef);
    EXPECT_FALSE(self);
    for (const auto& r : held) EXPECT_FALSE(r);
    EXPECT_EQ(TestScene().FindRoot("Track"), nullptr);
}

namespace {

// One failing template: the files to write, the asset to instantiate and the error to expect. File
// names carry the .json extension, while the asset path in `instantiate` leaves it out.
struct BadCase {
    // Only labels the case in test output; it plays no part in building the template.
    const char* name;
    std::map<std::string, std::string> files;
    const char* instantiate;
    const char* message;  // the whole message, or a part of it when `exact` is false
    bool exact;
};

}  // namespace

TEST_F(TemplateInstantiation, BadTemplatesFailNamingAssetObjectComponentAndField) {
    // A valid template shared by the three override cases. Its own reference to Root resolves, so
    // the error can come only from the level's overrides.
    const std::string group = R"({"name": "TokenGroup", "components": [{"type": "Group", "_rootTransform": "Root"}],
                                  "children": [{"name": "Root"}]})";
    // Messages name the asset that wrote the bad value, so a wrong override is reported against
    // the level, not the placed template. Object paths start at that asset's root, which is
    // written '.', and a list index counts from 0: [1, "two"] fails at '_steps'[1]. The 1e39 cases
    // fit a double but exceed the float maximum of about 3.4e38.
    const BadCase cases[] = {
        {"wrong type in an override",
         {{"Runner/TokenGroup.json", group},
          {"Levels/Level_3.json", R"({"children": [{"name": "Root", "children": [
              {"template": "Runner/TokenGroup", "name": "Group_3", "overrides": {"Group": {"_amount": "12"}}}]}]})"}},
         "Levels/Level_3",
         "Levels/Level_3: object 'Root/Group_3', component 'Group', field '_amount': expected an integer, got string", true},
        {"wrong type in a template",
         {{"Levels/L.json", R"({"children": [{"name": "A", "components": [{"type": "Marker", "_label": 5}]}]})"}},
         "Levels/L", "Levels/L: object 'A', component 'Marker', field '_label': expected a string, got number", true},
        {"fraction for an integer",
         {{"Levels/L.json", R"({"components": [{"type": "Group", "_amount": 1.5}]})"}},
         "Levels/L", "Levels/L: object '.', component 'Group', field '_amount': expected an integer, got number 1.5", true},
        {"bad list element",
         {{"Levels/L.json", R"({"components": [{"type": "Showcase", "_steps": [1, "two"]}]})"}},
         "Levels/L", "Levels/L: object '.', component 'Showcase', field '_steps'[1]: expected an integer, got string", true},
        {"unknown field",
         {{"Levels/L.json", R"({"children": [{"name": "A", "components": [{"type": "Marker", "_nope": 1}]}]})"}},
         "Levels/L", "Levels/L: object 'A', component 'Marker', field '_nope': unknown field", true},
        {"unknown override field",
         {{"Runner/TokenGroup.json", group},
          {"Levels/L.json", R"({"children": [{"template": "Runner/TokenGroup", "name": "G", "overrides": {"Group": {"_amout": 3}}}]})"}},
         "Levels/L", "Levels/L: object 'G', component 'Group', field '_amout': unknown field", true},
        {"unknown component type",
         {{"Levels/L.json", R"({"children": [{"name": "A", "components": [{"type": "Jetpack"}]}]})"}},
         "Levels/L", "Levels/L: object 'A': unknown component type 'Jetpack'", true},
        {"override for a component the template lacks",
         {{"Runner/TokenGroup.json", group},
          {"Levels/L.json", R"({"children": [{"template": "Runner/TokenGroup", "name": "G", "overrides": {"Marker": {"_label": "x"}}}]})"}},
         "Levels/L", "Levels/L: object 'G': override for component 'Marker', which the root of 'Runner/TokenGroup' does not have", true},
        {"reference to a missing object",
         {{"Levels/L.json", R"({"components": [{"type": "Group", "_rootTransform": "Root/Nowhere"}], "children": [{"name": "Root"}]})"}},
         "Levels/L", "Levels/L: object '.', component 'Group', field '_rootTransform': no object at 'Root/Nowhere' in this template", true},
        {"reference to a missing component",
         {{"Levels/L.json", R"({"components": [{"type": "Group", "_label": "Root"}], "children": [{"name": "Root"}]})"}},
         "Levels/L", "Levels/L: object '.', component 'Group', field '_label': object 'Root' has no component 'Marker'", true},
        {"reference list element to a missing object",
         {{"Levels/L.json", R"({"components": [{"type": "Group", "_stackHolderTransforms": ["Root", "Root/S9"]}], "children": [{"name": "Root"}]})"}},
         "Levels/L", "Levels/L: object '.', component 'Group', field '_stackHolderTransforms'[1]: no object at 'Root/S9' in this template", true},
        {"missing asset reference",
         {{"Levels/L.json", R"({"components": [{"type": "Showcase", "_nextLevel": "Levels/Nope"}]})"}},
         "Levels/L", "Levels/L: object '.', component 'Showcase', field '_nextLevel': asset 'Levels/Nope' not found", false},
        {"asset reference out of the root",
         {{"Levels/L.json", R"({"components": [{"type": "Showcase", "_nextLevel": "../Levels/L"}]})"}},
         "Levels/L", "field '_nextLevel': Asset path '../Levels/L' leaves the asset root", false},
        {"unknown enum name",
         {{"Levels/L.json", R"({"components": [{"type": "Showcase", "_lane": "Up"}]})"}},
         "Levels/L", "field '_lane': unknown value \"Up\"; expected one of Left (0), Middle (1), Right (2)", false},
        {"unknown enum number",
         {{"Levels/L.json", R"({"children": [{"name": "A", "components": [{"type": "Showcase", "_laneByNumber": 42}]}]})"}},
         "Levels/L",
         "Levels/L: object 'A', component 'Showcase', field '_laneByNumber': unknown value 42; expected one of Left (0), "
         "Middle (1), Right (2)",
         true},
        {"negative enum number",
         {{"Levels/L.json", R"({"components": [{"type": "Showcase", "_lane": -1}]})"}},
         "Levels/L", "field '_lane': unknown value -1; expected one of", false},
        {"bad colour",
         {{"Levels/L.json", R"({"components": [{"type": "Showcase", "_tint": "#GG0000"}]})"}},
         "Levels/L", "field '_tint': colour \"#GG0000\" has a character that is not hexadecimal", false},
        {"duplicate dictionary key",
         {{"Levels/L.json", R"({"components": [{"type": "Showcase", "_prices": [["a", 1], ["a", 2]]}]})"}},
         "Levels/L", "field '_prices'[1]: key 'a' is already present", false},
        {"curve key of the wrong shape",
         {{"Levels/L.json", R"({"components": [{"type": "Showcase", "_pace": {"keys": [[0, 0], [1]]}}]})"}},
         "Levels/L", "field '_pace' key 1: expected [time, value, inTangent, outTangent]", false},
        {"number too large for a float field",
         {{"Levels/L.json", R"({"components": [{"type": "Showcase", "_speed": 1e39}]})"}},
         "Levels/L", "field '_speed': number 1e+39 is out of range", false},
        {"vector element too large for a float",
         {{"Levels/L.json", R"({"components": [{"type": "Showcase", "_v3": [0, 1e39, 0]}]})"}},
         "Levels/L", "field '_v3': expected [x, y, z], got number 1e+39 at 1", false},
        {"position too large for a float",
         {{"Levels/L.json", R"({"children": [{"name": "A", "position": [0, 0, -1e300]}]})"}},
         "Levels/L", "Levels/L: object 'A': 'position': expected numbers, got number -1e+300", true},
        {"layer out of range",
         {{"Levels/L.json", R"({"children": [{"name": "A", "layer": 40}]})"}},
         "Levels/L", "Levels/L: object 'A': 'layer': 40 is outside 0..31", true},
        {"unknown object key",
         {{"Levels/L.json", R"({"children": [{"name": "A", "colour": [1, 0, 0]}]})"}},
         "Levels/L", "Levels/L: object 'A': unknown key 'colour'", true},
        {"missing placed template",
         {{"Levels/L.json", R"({"children": [{"template": "Runner/Missing", "name": "M"}]})"}},
         "Levels/L", "Levels/L: object 'M': Asset 'Runner/Missing' not found", false},
        {"listing the transform",
         {{"Levels/L.json", R"({"components": [{"type": "Transform"}]})"}},
         "Levels/L", "Levels/L: object '.': component 'Transform' cannot be listed", false},
    };
    for (const BadCase& c : cases) {
        TempAssetRoot tmp;
        for (const auto& [file, text] : c.files) tmp.Write(file, text);
        // A new database for each case, since many cases reuse the name Levels/L with different
        // contents.
        AssetDatabase local(tmp.Root());
        TemplateInstantiator inst(local, registry);
        // The scene is shared by the whole loop, so the count is taken again before each case and
        // compared with the count after it.
        const int roots = TestScene().RootCount();
        std::string message;
        try {
            inst.Instantiate(c.instantiate, TestScene(), &injector);
            // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the
            // test. The message then stays empty, so the check below fails as well.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const AssetError& e) {
            message = e.what();
        }
        if (c.exact)
            EXPECT_EQ(message, c.message) << c.name;
        else
            EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
        EXPECT_EQ(TestScene().RootCount(), roots) << c.name << ": a failed instance left objects behind";
    }
    // Read once after the loop. The injector was passed in each case, so an empty log means that
    // no Marker was injected before its template was rejected.
    EXPECT_TRUE(HookLog().empty()) << "hooks or injection ran for a failed instance";
}

// The error is reported where the chain closes: CycleA places CycleB, whose object Deeper/A places
// CycleA again. Hence the message names CycleB as the asset and lists the chain from the first
// template asked for.
TEST_F(TemplateInstantiation, ACycleOfPlacedTemplatesNamesTheChain) {
    try {
        instantiator.Instantiate("Test/CycleA", TestScene());
        FAIL() << "no error";
    } catch (const AssetError& e) {
        // Wrapped in std::string because EXPECT_EQ on two char pointers would compare addresses,
        // not text.
        EXPECT_EQ(std::string(e.what()),
                  "Test/CycleB: object 'Deeper/A': template cycle: Test/CycleA -> Test/CycleB -> Test/CycleA");
    }
    EXPECT_EQ(TestScene().RootCount(), 0);
}

// A service missing while a template is built: the message says which asset, object and
// component asked for it, and nothing of the instance is left behind.
TEST_F(TemplateInstantiation, AnInjectionErrorNamesTheAssetObjectAndComponent) {
    TempAssetRoot tmp;
    tmp.Write("Runner/Token.json", R"({"name": "Token", "children": [{"name": "Body", "children": [
        {"name": "Label", "components": [{"type": "Marker", "_label": "needs tweens"}]}]}]})");
    tmp.Write("Levels/L.json", R"({"children": [{"template": "Runner/Token", "name": "T1"}]})");
    AssetDatabase local(tmp.Root());
    TemplateInstantiator inst(local, registry);
    // Throws for the one labelled Marker only, and throws a plain runtime_error. The catch below
    // takes AssetError, so the instantiator has to convert the exception and keep its text after
    // the location.
    const Injector failing = [](Component& c) {
        if (auto* m = dynamic_cast<Marker*>(&c); m && m->_label == "needs tweens")
            throw std::runtime_error("Unable to resolve 'TweenSystem' (no id)");
    };
    try {
        inst.Instantiate("Levels/L", TestScene(), &failing);
        FAIL() << "no error";
    } catch (const AssetError& e) {
        // The location is given in the placed template, Runner/Token with Body/Label, and not as
        // T1/Body/Label in the level that was instantiated.
        EXPECT_STREQ(e.what(), "Runner/Token: object 'Body/Label', component 'Marker': Unable to resolve 'TweenSystem' (no id)");
    }
    // The scene started empty and injection fails after objects have been created, so a count of 0
    // means the partly built tree was removed.
    EXPECT_EQ(TestScene().RootCount(), 0);
}

// A null parent is a mistake by the caller and not in an asset, so it gives std::invalid_argument
// instead of AssetError. The cast gives the null the type of the parent overload.
TEST_F(TemplateInstantiation, ParentMustBeGiven) {
    EXPECT_THROW(instantiator.Instantiate("Runner/TokenGroup", static_cast<Transform*>(nullptr)), std::invalid_argument);
}
