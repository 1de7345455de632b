// Designer templates using the engine's own components: every designer field reads back,
// and bad values fail naming the asset, object, component and field.
#include "platform/assets/engine_components.h"

#include "asset_test_support.h"
#include "platform/animation/animator.h"
#include "platform/assets/asset_error.h"
#include "platform/camera/camera.h"
#include "platform/camera/follow_rig.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/spline/spline.h"
#include "platform/tilemap/tilemap.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace Velmora::Platform;
using namespace Velmora::Platform::AssetTests;

namespace {

// A stream prints six significant digits by default, so 0.2f comes out as 0.2 and 128/255 as
// 0.501961. The expected texts are written to match that, and differences beyond the sixth digit
// go unnoticed.
std::string Text(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
std::string Text(int v) { return std::to_string(v); }
// Needed beside the int version: without it a bool would be promoted to int and print as 1 or 0.
std::string Text(bool v) { return v ? "true" : "false"; }
std::string Text(const Vector2& v) { return "[" + Text(v.x) + ", " + Text(v.y) + "]"; }
std::string Text(const Vector3& v) { return "[" + Text(v.x) + ", " + Text(v.y) + ", " + Text(v.z) + "]"; }
std::string Text(const Color& c) { return "[" + Text(c.r) + ", " + Text(c.g) + ", " + Text(c.b) + ", " + Text(c.a) + "]"; }
// Shows an object reference by the object's name, or "none" when it is unset. Without this
// overload a pointer would turn into a bool and print as true for any object at all.
std::string Text(const Transform* t) { return t ? t->GetGameObject().Name() : "none"; }

class EngineComponents : public ::testing::Test {
protected:
    // The members are set up in the order they are declared, so the registry and the database
    // exist before the instantiator that takes them. The registry is filled in the body, after it
    // has been handed over but before any test instantiates a template.
    EngineComponents() : db(FixtureRoot()), instantiator(db, registry) { RegisterEngineComponents(registry); }

    // Fetches a component of type T from the object at a path below root. It throws instead of
    // using ASSERT_NE because that macro can only be used in functions that return void. The
    // exception ends the test and names the path, where a null reference would crash it.
    template <typename T>
    T& On(GameObject& root, const char* path) {
        Transform* t = root.GetTransform().Find(path);
        if (!t) throw std::runtime_error(std::string("no object ") + path);
        T* c = t->GetGameObject().GetComponent<T>();
        if (!c) throw std::runtime_error(std::string("no component on ") + path);
        return *c;
    }

    SceneSystem system;
    ComponentRegistry registry;
    AssetDatabase db;
    TemplateInstantiator instantiator;
};

}  // namespace

// Loads one template that holds all the components and compares each value with the text expected
// for it. A setting that is dropped, swapped with another or left at its default shows up as a
// mismatch in the row for its field.
TEST_F(EngineComponents, EveryDesignerFieldReadsBackFromATemplate) {
    GameObject& root = instantiator.Instantiate("Engine/Everything", system.ActiveScene());
    auto& mesh = On<MeshRenderer>(root, "Mesh");
    auto& box = On<BoxCollider>(root, "Crate");
    // The crate carries both a collider and a body, and the panel further down both a
    // RectTransform and an Image. The type argument decides which one comes back.
    auto& body = On<Rigidbody>(root, "Crate");
    auto& sphere = On<SphereCollider>(root, "Ball");
    auto& capsule = On<CapsuleCollider>(root, "Pill");
    auto& box2 = On<BoxCollider2D>(root, "Flat");
    auto& circle = On<CircleCollider2D>(root, "Disc");
    auto& canvas = On<Canvas>(root, "Ui");
    auto& panel = On<RectTransform>(root, "Ui/Panel");
    auto& image = On<Image>(root, "Ui/Panel");
    auto& label = On<TextLabel>(root, "Ui/Label");
    auto& button = On<Button>(root, "Ui/Press");
    auto& camera = On<Camera>(root, "View");
    // The rig refers to other objects of the same template: it follows the crate, looks at the
    // ball and drives the camera fetched just above. Its camera is compared by address, so one of
    // the same kind elsewhere would not pass.
    auto& rig = On<FollowRig>(root, "Rig");
    auto& spline = On<Spline>(root, "Path");
    // The grid holds three cells, at (0, 1, 1), (2, 0, 0) and (-1, 3, 0). The lower bound is the
    // smallest value on each axis, giving -1 0 0, and the upper bound is one past the largest,
    // giving 3 4 2.
    auto& grid = On<Tilemap>(root, "Grid");

    // Every value becomes text so that one table can hold all types. Constraints appear twice
    // because a template may write them as names or as a number; 112 is 64 + 32 + 16, and 10 is 8
    // + 2. The shared tile row compares two tiles by identity. Two empty cells would be equal as
    // well, but the sprite row after it fails if the cell at (-1, 3, 0) is empty.
    const struct { const char* field; std::string actual; const char* expected; } cases[] = {
        {"MeshRenderer._mesh", std::string(PrimitiveMeshName(mesh.Mesh())), "capsule"},
        {"MeshRenderer._color", Text(mesh.GetColor()), "[1, 0, 0, 0.5]"},
        {"MeshRenderer._castShadows", Text(mesh.CastShadows()), "false"},
        {"MeshRenderer._inlayColor", Text(mesh.InlayColor()), "[0.2, 0.4, 0.6, 1]"},
        {"BoxCollider._center", Text(box.Center()), "[0, 1, 2]"},
        {"BoxCollider._size", Text(box.Size()), "[3, 4, 5]"},
        {"BoxCollider._isTrigger", Text(box.IsTrigger()), "true"},
        {"BoxCollider._friction", Text(box.Friction()), "0.2"},
        {"BoxCollider._bounciness", Text(box.Bounciness()), "0.7"},
        {"SphereCollider._center", Text(sphere.Center()), "[1, 0, 0]"},
        {"SphereCollider._radius", Text(sphere.Radius()), "2.5"},
        {"SphereCollider._isTrigger", Text(sphere.IsTrigger()), "true"},
        {"SphereCollider._friction", Text(sphere.Friction()), "0.1"},
        {"SphereCollider._bounciness", Text(sphere.Bounciness()), "0.9"},
        {"CapsuleCollider._center", Text(capsule.Center()), "[0, 0, 1]"},
        {"CapsuleCollider._radius", Text(capsule.Radius()), "0.25"},
        {"CapsuleCollider._height", Text(capsule.Height()), "3"},
        {"CapsuleCollider._direction", Text(capsule.Direction()), "2"},
        {"CapsuleCollider._isTrigger", Text(capsule.IsTrigger()), "true"},
        {"CapsuleCollider._friction", Text(capsule.Friction()), "0.4"},
        {"CapsuleCollider._bounciness", Text(capsule.Bounciness()), "0.5"},
        {"BoxCollider2D._offset", Text(box2.Offset()), "[1, 2]"},
        {"BoxCollider2D._size", Text(box2.Size()), "[3, 4]"},
        {"BoxCollider2D._isTrigger", Text(box2.IsTrigger()), "true"},
        {"CircleCollider2D._offset", Text(circle.Offset()), "[-1, 0.5]"},
        {"CircleCollider2D._radius", Text(circle.Radius()), "1.5"},
        {"CircleCollider2D._isTrigger", Text(circle.IsTrigger()), "true"},
        {"Rigidbody._mass", Text(body.Mass()), "2.5"},
        {"Rigidbody._drag", Text(body.Drag()), "0.1"},
        {"Rigidbody._angularDrag", Text(body.AngularDrag()), "0.3"},
        {"Rigidbody._maxAngularVelocity", Text(body.MaxAngularVelocity()), "80"},
        {"Rigidbody._useGravity", Text(body.UseGravity()), "false"},
        {"Rigidbody._isKinematic", Text(body.IsKinematic()), "true"},
        {"Rigidbody._constraints by name", Text(static_cast<int>(body.Constraints())), "112"},
        {"Rigidbody._constraints by flags", Text(static_cast<int>(On<Rigidbody>(root, "Ball").Constraints())), "10"},
        {"Canvas._sortingOrder", Text(canvas.SortingOrder()), "7"},
        {"Canvas._referenceResolution", Text(canvas.ReferenceResolution()), "[720, 1280]"},
        {"Canvas._match", Text(canvas.MatchWidthOrHeight()), "1"},
        {"RectTransform._anchorMin", Text(panel.AnchorMin()), "[0, 0.1]"},
        {"RectTransform._anchorMax", Text(panel.AnchorMax()), "[1, 0.9]"},
        {"RectTransform._pivot", Text(panel.Pivot()), "[0, 1]"},
        {"RectTransform._sizeDelta", Text(panel.SizeDelta()), "[-40, 60]"},
        {"RectTransform anchored position (the object's position)", Text(panel.AnchoredPosition()), "[10, -20]"},
        {"Image._color", Text(image.GetColor()), "[0.2, 0.4, 0.6, 0.501961]"},
        {"Image._fillAmount", Text(image.FillAmount()), "0.25"},
        {"Image._fillMethod", Text(static_cast<int>(image.GetFillMethod())), "4"},
        {"Image._fillOrigin", Text(image.FillOrigin()), "2"},
        {"Image._sprite", image.Sprite(), "Sprites/Coin"},
        {"Image._raycastTarget", Text(image.RaycastTarget()), "false"},
        {"TextLabel._text", label.Text(), "<color=#FF0000>x2</color>"},
        {"TextLabel._color", Text(label.GetColor()), "[0, 1, 0, 1]"},
        {"TextLabel._fontSize", Text(label.FontSize()), "1.1"},
        {"TextLabel._alignment", Text(static_cast<int>(label.Alignment())), "2"},
        {"TextLabel._space", Text(label.Space() == TextSpace::World), "true"},
        {"Button._interactable", Text(button.Interactable()), "false"},
        {"Camera._orthographic", Text(camera.Orthographic()), "true"},
        {"Camera._fieldOfView", Text(camera.FieldOfView()), "45"},
        {"Camera._orthographicSize", Text(camera.OrthographicSize()), "12"},
        {"Camera._near", Text(camera.NearClipPlane()), "0.5"},
        {"Camera._far", Text(camera.FarClipPlane()), "300"},
        {"FollowRig._follow", Text(rig.FollowTarget()), "Crate"},
        {"FollowRig._lookAt", Text(rig.LookAtTarget()), "Ball"},
        {"FollowRig._camera", Text(rig.OutputCamera() == &camera), "true"},
        {"FollowRig._followOffset", Text(rig.FollowOffset()), "[0, 8, -12]"},
        {"FollowRig._trackedObjectOffset", Text(rig.TrackedObjectOffset()), "[0, 1, 3]"},
        {"FollowRig._damping", Text(rig.Damping()), "[0.5, 2, 0]"},
        {"FollowRig._aimDamping", Text(rig.AimDamping()), "0.1"},
        {"Spline._nodes", Text(spline.NodeCount()) + " " + Text(spline.GetNode(0)) + " " + Text(spline.GetNode(2)), "3 N0 N2"},
        {"Spline._samplesPerSegment", Text(spline.SamplesPerSegment()), "8"},
        {"Tilemap._cells", Text(grid.TileCount()), "3"},
        {"Tilemap bounds min", Text(grid.CellBoundsMin().x) + " " + Text(grid.CellBoundsMin().y) + " " + Text(grid.CellBoundsMin().z), "-1 0 0"},
        {"Tilemap bounds max", Text(grid.CellBoundsMax().x) + " " + Text(grid.CellBoundsMax().y) + " " + Text(grid.CellBoundsMax().z), "3 4 2"},
        {"Tilemap tile", grid.GetTile({0, 1, 1}) ? grid.GetTile({0, 1, 1})->name : "none", "Rock"},
        {"Tilemap shared tile", Text(grid.GetTile({2, 0, 0}) == grid.GetTile({-1, 3, 0})), "true"},
        {"Tilemap sprite", grid.GetTile({-1, 3, 0}) ? grid.GetTile({-1, 3, 0})->sprite : "none", "Sprites/Grass"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run lists all the wrong fields. The
    // left side is a std::string, so the comparison is by content and not by pointer.
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.field;
}

// Follows a controller from its JSON to a running animator: first the parsed states, events and
// transitions, then the behaviour they lead to. No call here sets the controller; instantiating
// the template has done that already.
TEST_F(EngineComponents, AnAnimatorControllerFromATemplatePlays) {
    GameObject& root = instantiator.Instantiate("Engine/Everything", system.ActiveScene());
    auto& animator = On<Animator>(root, "Dice");
    const AnimatorController* c = animator.Controller();
    // An ASSERT stops the test here, because everything after it goes through this pointer. The
    // size checks below do the same for the indexing that follows them.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name, "Dice");
    ASSERT_EQ(c->states.size(), 2u);
    EXPECT_EQ(c->states[0].clip.name, "Idle") << "a clip without a name takes its state's";
    EXPECT_TRUE(c->states[0].clip.loop);
    EXPECT_EQ(c->states[1].speed, 2.0f);
    EXPECT_EQ(c->states[1].clip.name, "roll");
    // The event belongs to the second state's clip, and its time of 0.6 is in clip seconds. At
    // that state's speed of 2 it would be reached 0.3 s after entering.
    ASSERT_EQ(c->states[1].clip.events.size(), 1u);
    EXPECT_EQ(c->states[1].clip.events[0].method, "OnRolled");
    EXPECT_FLOAT_EQ(c->states[1].clip.events[0].time, 0.6f);
    ASSERT_EQ(c->transitions.size(), 3u);
    EXPECT_EQ(c->transitions[2].from, "") << "no \"from\": from any state";
    EXPECT_EQ(c->transitions[2].conditions[0].mode, AnimatorConditionMode::Greater);
    // The threshold is held as a float whatever the parameter's type, which is why a whole number
    // is compared as 6.0f.
    EXPECT_FLOAT_EQ(c->transitions[2].conditions[0].threshold, 6.0f);
    EXPECT_TRUE(c->transitions[1].hasExitTime);

    // Set through the animator itself: parameters take their defaults, the default state is entered.
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    // Nothing has set these two parameters, so 3 and true can only be the defaults written in the
    // template.
    EXPECT_EQ(animator.GetInteger("Face"), 3);
    EXPECT_TRUE(animator.GetBool("Shaky"));
    animator.SetTrigger("Roll");
    // The step that takes the transition adds no time of its own to the new state. Had its 0.1 s
    // counted, the state time checked below would be (0.1 + 0.3) * 2 = 0.8 and not 0.6.
    animator.Advance(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Rolling");
    animator.Advance(0.3f);  // twice as fast: 0.6 s into a 0.8 s clip
    EXPECT_FLOAT_EQ(animator.StateTime(), 0.6f);
}

// Building many copies of a figure should not parse its controller again each time. The test
// follows controller pointers through two templates, each used twice in a level that is itself
// instantiated twice.
TEST_F(EngineComponents, AnAnimatorControllerIsReadOncePerTemplateAndKeepsItsName) {
    TempAssetRoot tmp;
    // Both figures get this same text, so their controllers differ only in having a name or not.
    // They must still be two objects, which shows that sharing goes by template and not by equal
    // content.
    const std::string states = R"("states": [{"name": "Idle", "clip": {"length": 1, "loop": true}}])";
    tmp.Write("Figures/Dancer.json", R"({"components": [{"type": "Animator", "_controller": {)" + states + "}}]}");
    tmp.Write("Figures/Named.json",
              R"({"components": [{"type": "Animator", "_controller": {"name": "Dance", )" + states + "}}]}");
    // The children get names of their own because On finds them by path. Two figures from one
    // template would otherwise be hard to tell apart.
    tmp.Write("Levels/Floor.json", R"({"children": [
        {"template": "Figures/Dancer", "name": "D1"}, {"template": "Figures/Named", "name": "N1"},
        {"template": "Figures/Dancer", "name": "D2"}, {"template": "Figures/Named", "name": "N2"}]})");
    // A database on the temporary root stands in for the fixture's one, while the component
    // registry is reused since the component types are the same.
    AssetDatabase local(tmp.Root());
    TemplateInstantiator inst(local, registry);
    GameObject& first = inst.Instantiate("Levels/Floor", system.ActiveScene());
    // Instantiating again from the same database and instantiator is what would show a controller
    // being read once per level instead of once per template.
    GameObject& second = inst.Instantiate("Levels/Floor", system.ActiveScene());
    const AnimatorController* dancer = On<Animator>(first, "D1").Controller();
    const AnimatorController* named = On<Animator>(first, "N1").Controller();
    ASSERT_NE(dancer, nullptr);
    ASSERT_NE(named, nullptr);
    EXPECT_NE(dancer, named);
    // The path names the template where the controller is written, not the level that uses it, and
    // '.' stands for the template's root object. This makes an error about an unnamed controller
    // traceable to its place.
    EXPECT_EQ(dancer->name, "Figures/Dancer: object '.', component 'Animator', field '_controller'")
        << "without a name of its own, a controller is named by where it is written";
    EXPECT_EQ(named->name, "Dance");
    // The reference pointers come from the first level, so in the second level these checks
    // compare across separate instantiations, and the D2 and N2 checks compare across siblings as
    // well.
    for (GameObject* level : {&first, &second}) {
        EXPECT_EQ(On<Animator>(*level, "D1").Controller(), dancer);
        EXPECT_EQ(On<Animator>(*level, "D2").Controller(), dancer);
        EXPECT_EQ(On<Animator>(*level, "N2").Controller(), named);
        // Only the description is shared. The current state belongs to each animator, so a later
        // copy has to enter Idle by itself even though its controller was already in use.
        EXPECT_EQ(On<Animator>(*level, "N2").CurrentStateName(), "Idle") << "each animator still enters its default state";
    }
}

// A designer sees just the message, so it has to lead to the exact spot: template, object,
// component, field and, for nested data, the index and key inside the field. Each row is one
// mistake in an otherwise valid component.
TEST_F(EngineComponents, BadEngineFieldsFailNamingTheField) {
    // The expected texts are beginnings of messages, so long lists of allowed values can be cut
    // short. In the flags row 129 is 128 + 1, and the whole number is reported. For controllers, a
    // value of the wrong shape is given with its place in the JSON, such as states[0].clip.length,
    // while a mistake between parts, such as a transition to a state that does not exist, follows
    // after the field name. The mixed rotation curve blames keys[1], because the first key with
    // three numbers has already settled the form.
    const struct { const char* name; const char* component; const char* message; } cases[] = {
        {"unknown mesh", R"({"type": "MeshRenderer", "_mesh": "cube"})",
         "Levels/L: object 'A', component 'MeshRenderer', field '_mesh': unknown value \"cube\"; expected one of none (0), "
         "box (1), sphere (2), cylinder (3), capsule (4), plane (5), quad (6)"},
        {"unknown text space", R"({"type": "TextLabel", "_space": "sky"})",
         "Levels/L: object 'A', component 'TextLabel', field '_space': unknown value \"sky\"; expected one of screen (0), world (1)"},
        {"unknown fill method", R"({"type": "Image", "_fillMethod": "Radial45"})",
         "Levels/L: object 'A', component 'Image', field '_fillMethod': unknown value \"Radial45\"; expected one of Horizontal (0), "
         "Vertical (1), Radial90 (2), Radial180 (3), Radial360 (4)"},
        {"unknown constraint", R"({"type": "Rigidbody", "_constraints": "FreezeEverything"})",
         "Levels/L: object 'A', component 'Rigidbody', field '_constraints': unknown value \"FreezeEverything\""},
        {"constraint bits nobody defined", R"({"type": "Rigidbody", "_constraints": 129})",
         "Levels/L: object 'A', component 'Rigidbody', field '_constraints': unknown flags in 129; expected a sum of None (0)"},
        {"mesh number nobody defined", R"({"type": "MeshRenderer", "_mesh": 42})",
         "Levels/L: object 'A', component 'MeshRenderer', field '_mesh': unknown value 42; expected one of none (0)"},
        {"capsule direction out of range", R"({"type": "CapsuleCollider", "_direction": 3})",
         "Levels/L: object 'A', component 'CapsuleCollider', field '_direction': integer 3 is outside 0..2"},
        {"no samples", R"({"type": "Spline", "_samplesPerSegment": 0})",
         "Levels/L: object 'A', component 'Spline', field '_samplesPerSegment': samples per segment must be at least 1, got 0"},
        {"spline node missing", R"({"type": "Spline", "_nodes": ["Nowhere"]})",
         "Levels/L: object 'A', component 'Spline', field '_nodes'[0]: no object at 'Nowhere' in this template"},
        {"rig camera on an object without one", R"({"type": "FollowRig", "_camera": ""})",
         "Levels/L: object 'A', component 'FollowRig', field '_camera': object '.' has no component 'Camera'"},
        {"cell without a tile", R"({"type": "Tilemap", "_cells": [{"cell": [0, 0, 0]}]})",
         "Levels/L: object 'A', component 'Tilemap', field '_cells'[0]: needs \"tile\""},
        {"cell of the wrong shape", R"({"type": "Tilemap", "_cells": [{"cell": [0, 0], "tile": "Grass"}]})",
         "Levels/L: object 'A', component 'Tilemap', field '_cells'[0].cell: expected [x, y, z] of integers, got an array of 2"},
        {"unknown controller key", R"({"type": "Animator", "_controller": {"states": [{"name": "A"}], "layers": []}})",
         "Levels/L: object 'A', component 'Animator', field '_controller': unknown key 'layers'; expected name, parameters, "
         "states, transitions, defaultState"},
        {"unknown parameter type", R"({"type": "Animator", "_controller": {"parameters": [{"name": "P", "type": "string"}], "states": [{"name": "A"}]}})",
         "Levels/L: object 'A', component 'Animator', field '_controller' parameters[0].type: unknown value \"string\"; expected "
         "one of float, int, bool, trigger"},
        {"clip length of the wrong type", R"({"type": "Animator", "_controller": {"states": [{"name": "A", "clip": {"length": "long"}}]}})",
         "Levels/L: object 'A', component 'Animator', field '_controller' states[0].clip.length: expected a number, got string"},
        {"event without a method", R"({"type": "Animator", "_controller": {"states": [{"name": "A", "clip": {"events": [{"time": 1}]}}]}})",
         "Levels/L: object 'A', component 'Animator', field '_controller' states[0].clip.events[0]: needs \"method\""},
        {"transition to a missing state", R"({"type": "Animator", "_controller": {"states": [{"name": "A"}], "transitions": [{"to": "B"}]}})",
         "Levels/L: object 'A', component 'Animator', field '_controller': transitions[0].to 'B' is not a state"},
        {"controller without states", R"({"type": "Animator", "_controller": {"name": "Dice"}})",
         "Levels/L: object 'A', component 'Animator', field '_controller': it has no states"},
        {"curve on a missing node",
         R"({"type": "Animator", "_controller": {"name": "Figures/Kid", "states": [{"name": "Run", "clip": {"name": "Sprint", "curves": [)"
         R"({"path": "Body/LegL", "property": "rotation", "keys": [{"time": 0, "value": [30, 0, 0]}]}]}}]}})",
         "Levels/L: object 'A', component 'Animator', field '_controller': clip 'Sprint' of state 'Run', curves[0] (path "
         "'Body/LegL', rotation): no node 'Body/LegL' below 'A'"},
        {"curve of an unknown property",
         R"({"type": "Animator", "_controller": {"states": [{"name": "Run", "clip": {"curves": [{"property": "colour", "keys": []}]}}]}})",
         "Levels/L: object 'A', component 'Animator', field '_controller' states[0].clip.curves[0].property: unknown value "
         "\"colour\"; expected one of position, rotation, scale"},
        {"curve mixing Euler and quaternion keys",
         R"({"type": "Animator", "_controller": {"states": [{"name": "Run", "clip": {"curves": [{"property": "rotation", "keys": [)"
         R"({"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 0, 1]}]}]}}]}})",
         "Levels/L: object 'A', component 'Animator', field '_controller' states[0].clip.curves[0].keys[1].value: mixes Euler "
         "angles [x, y, z] and quaternions [x, y, z, w] in one curve"},
        {"key without a value",
         R"({"type": "Animator", "_controller": {"states": [{"name": "Run", "clip": {"curves": [{"property": "scale", "keys": [{"time": 0}]}]}}]}})",
         "Levels/L: object 'A', component 'Animator', field '_controller' states[0].clip.curves[0].keys[0]: needs \"value\""},
        {"negative blend", R"({"type": "Animator", "_controller": {"states": [{"name": "A"}], "transitions": [{"to": "A", "duration": -1}]}})",
         "Levels/L: object 'A', component 'Animator', field '_controller': a transition to 'A' has a negative duration"},
    };
    for (const auto& c : cases) {
        // A new directory and database for each row, because every row writes the same path,
        // Levels/L, and a cached template from the row before would hide the new text.
        TempAssetRoot tmp;
        // Wraps the component in a child named A, which is why the messages say object 'A'. The
        // curve row depends on it too: node paths are looked up below the object that carries the
        // animator, and A has no children.
        tmp.Write("Levels/L.json", std::string(R"({"children": [{"name": "A", "components": [)") + c.component + "]}]}");
        AssetDatabase local(tmp.Root());
        TemplateInstantiator inst(local, registry);
        // Stays in place when nothing is thrown, so a mistake that is accepted fails the
        // comparison below with a readable text and needs no separate check.
        std::string message = "no error";
        try {
            // The returned object is not used, since success is the failure case here. Errors of
            // other types are not caught and end the test, leaving the remaining rows unchecked.
            inst.Instantiate("Levels/L", system.ActiveScene());
        } catch (const AssetError& e) {
            message = e.what();
        }
        // Cuts the message to the length of the expected text, so this is a test for a prefix.
        // substr stops at the end of a shorter message, so "no error" is compared whole and does
        // not throw. The full message is printed to show what came after the cut.
        EXPECT_EQ(message.substr(0, std::string(c.message).size()), c.message) << c.name << "\n  got: " << message;
    }
}
