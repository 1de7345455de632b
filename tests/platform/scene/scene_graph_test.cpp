/*
 * Checks a scene graph from the outside: how objects are ordered, activated, destroyed and
 * searched for. Test components write their life hooks into a shared list of strings, which the
 * tests compare with the order they expect. Some hooks also run an action, so a test can destroy
 * things in the middle of an update or a wake. RunUpdate and EndOfFrame are called by hand, which
 * fixes when each step happens. The query tests use bare components with an id to tell which one
 * was found.
 */
#include "platform/scene/scene_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Velmora::Platform;

namespace {

// Records its life hooks into a shared journal as "<object>.<hook>".
class Probe : public Component {
public:
    // The journal is borrowed, not owned, and is written to as late as OnDestroy, so it must
    // outlive the component.
    explicit Probe(std::vector<std::string>* journal) : _journal(journal) {}
    // Both actions run after the hook's own entry is written, so whatever they trigger appears
    // later in the journal.
    std::function<void(Probe&)> onAwake;
    std::function<void(Probe&)> onUpdate;

protected:
    void Awake() override {
        Log("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Log("OnEnable"); }
    void OnDisable() override { Log("OnDisable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        Log("Update");
        if (onUpdate) onUpdate(*this);
    }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const char* hook) { _journal->push_back(GetGameObject().Name() + "." + hook); }
    std::vector<std::string>* _journal;
};

// Has no hooks and logs nothing; id lets a query test tell which of several markers was returned.
class Marker : public Component {
public:
    int id = 0;
};

// Logs "<label>.<hook>" and runs the test's action from Awake or OnEnable.
class Scripted : public Component {
public:
    // The label is passed in rather than taken from the object's name, because several of these
    // may sit on one object and would then log alike.
    Scripted(std::vector<std::string>* journal, std::string label) : _journal(journal), _label(std::move(label)) {}
    std::function<void()> onAwake, onEnable;

protected:
    void Awake() override {
        _journal->push_back(_label + ".Awake");
        if (onAwake) onAwake();
    }
    void OnEnable() override {
        _journal->push_back(_label + ".OnEnable");
        if (onEnable) onEnable();
    }

private:
    std::vector<std::string>* _journal;
    std::string _label;
};

class SceneGraph : public ::testing::Test {
protected:
    std::vector<std::string> journal;  // outlives the scenes, whose teardown still logs
    SceneSystem scenes;
    Scene& scene() { return scenes.ActiveScene(); }
};

}  // namespace

TEST_F(SceneGraph, ChildrenKeepTheirOrderAndAreFoundByPath) {
    GameObject& root = GameObject::Create(scene(), "Root");
    for (const char* n : {"A", "B", "C"}) GameObject::Create(root.GetTransform(), n);
    GameObject::Create(*root.GetTransform().Find("B"), "Deep");

    EXPECT_EQ(root.GetTransform().GetChild(0).GetGameObject().Name(), "A");
    EXPECT_EQ(root.GetTransform().GetChild(2).GetGameObject().Name(), "C");
    // Each slash steps down one level: "B/Deep" finds B under Root, then Deep under B. One step
    // without a match makes the whole path null.
    ASSERT_NE(root.GetTransform().Find("B/Deep"), nullptr);
    EXPECT_EQ(root.GetTransform().Find("B/Missing"), nullptr);
    EXPECT_EQ(root.GetTransform().Find("Deep"), nullptr) << "Find looks at direct children only";

    // C goes from index 2 to 0 and the others shift up by one: A, B, C becomes C, A, B.
    root.GetTransform().Find("C")->SetSiblingIndex(0);
    EXPECT_EQ(root.GetTransform().GetChild(0).GetGameObject().Name(), "C");
    EXPECT_EQ(root.GetTransform().GetChild(1).GetGameObject().Name(), "A");
    EXPECT_THROW(root.GetTransform().GetChild(3), std::out_of_range);
}

TEST_F(SceneGraph, LayerOutsideZeroToThirtyOneIsRefused) {
    GameObject& go = GameObject::Create(scene(), "Token");
    go.SetLayer(31);
    EXPECT_EQ(go.Layer(), 31);
    EXPECT_THROW(go.SetLayer(32), std::out_of_range);
    EXPECT_THROW(go.SetLayer(-1), std::out_of_range);
    EXPECT_EQ(go.Layer(), 31);
}

TEST_F(SceneGraph, ActiveInHierarchyFollowsEveryAncestor) {
    GameObject& a = GameObject::Create(scene(), "A");
    GameObject& b = GameObject::Create(a.GetTransform(), "B");
    GameObject& c = GameObject::Create(b.GetTransform(), "C");
    // ActiveSelf reports C's own flag, which an ancestor never touches; ActiveInHierarchy needs
    // that flag and the flags of all ancestors to be on.
    a.SetActive(false);
    EXPECT_TRUE(c.ActiveSelf());
    EXPECT_FALSE(c.ActiveInHierarchy());
    // Now the nearer ancestor blocks instead of the farther one, so switching A back on is not
    // enough for C.
    b.SetActive(false);
    a.SetActive(true);
    EXPECT_FALSE(c.ActiveInHierarchy());
    c.GetTransform().SetParent(&a.GetTransform());
    EXPECT_TRUE(c.ActiveInHierarchy()) << "moving out from under an inactive parent activates";
}

TEST_F(SceneGraph, HooksRunInTreeOrderWhenTheRootActivates) {
    GameObject& root = GameObject::Create(scene(), "Root");
    // Switched off before the components are added, so that waking is held back and then happens
    // in a single pass.
    root.SetActive(false);
    GameObject& child = GameObject::Create(root.GetTransform(), "Child");
    root.AddComponent<Probe>(&journal);
    child.AddComponent<Probe>(&journal);
    EXPECT_TRUE(journal.empty()) << "nothing wakes under an inactive root";

    root.SetActive(true);
    // Each object finishes Awake and OnEnable before the next one begins, so a parent's Awake
    // cannot count on its children having woken.
    EXPECT_EQ(journal, (std::vector<std::string>{"Root.Awake", "Root.OnEnable", "Child.Awake", "Child.OnEnable"}));

    journal.clear();
    scenes.RunUpdate();
    scenes.RunUpdate();
    // Start comes right before a component's own first Update, not in a separate pass over all
    // objects. The second run holds updates alone.
    EXPECT_EQ(journal, (std::vector<std::string>{"Root.Start", "Root.Update", "Child.Start", "Child.Update",
                                                 "Root.Update", "Child.Update"}));
}

TEST_F(SceneGraph, DisabledComponentsAndInactiveObjectsAreNotUpdated) {
    GameObject& go = GameObject::Create(scene(), "Go");
    Probe& p = go.AddComponent<Probe>(&journal);
    p.SetEnabled(false);
    go.SetActive(false);
    go.SetActive(true);
    journal.clear();
    scenes.RunUpdate();
    EXPECT_TRUE(journal.empty());
    p.SetEnabled(true);
    scenes.RunUpdate();
    // The disabled component was passed over by the first RunUpdate, so its Start is still due and
    // comes before its first Update. No Awake is expected here.
    EXPECT_EQ(journal, (std::vector<std::string>{"Go.OnEnable", "Go.Start", "Go.Update"}));
}

TEST_F(SceneGraph, DestroyWaitsForTheEndOfTheFrameAndEmptiesEveryRef) {
    GameObject& root = GameObject::Create(scene(), "Root");
    GameObject& child = GameObject::Create(root.GetTransform(), "Child");
    // A Ref turns false once its target is gone, which a raw pointer could not report. The three
    // cover the root, a child's transform and a child's component.
    Ref<GameObject> rootRef(root);
    Ref<Transform> childTransform(child.GetTransform());
    Ref<Probe> probe(child.AddComponent<Probe>(&journal));

    Object::Destroy(&root);
    EXPECT_TRUE(rootRef) << "still there until the frame ends";
    EXPECT_TRUE(probe);
    scenes.EndOfFrame();
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childTransform);
    EXPECT_FALSE(probe);
    EXPECT_EQ(scene().RootCount(), 0);
    // Root carries no Probe, so the entries are all the child's. With OnDestroy last, the
    // OnDisable looked for below must have come before it.
    EXPECT_EQ(journal.back(), "Child.OnDestroy");
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Child.OnDisable"), journal.end());
}

TEST_F(SceneGraph, DestroyImmediateActsAtOnceAndDestroyingTwiceIsHarmless) {
    GameObject& go = GameObject::Create(scene(), "Go");
    Ref<GameObject> ref(go);
    // Queued first, so that the immediate destroy leaves behind an entry whose target is already
    // gone.
    Object::Destroy(&go);
    Object::DestroyImmediate(&go);
    EXPECT_FALSE(ref);
    scenes.EndOfFrame();  // the queued destroy finds nothing left to do
    Object::Destroy(ref.Get());
    EXPECT_EQ(scene().RootCount(), 0);
}

TEST_F(SceneGraph, DestroyingAComponentLeavesItsObject) {
    GameObject& go = GameObject::Create(scene(), "Go");
    Ref<Probe> probe(go.AddComponent<Probe>(&journal));
    Object::Destroy(probe.Get());
    scenes.EndOfFrame();
    EXPECT_FALSE(probe);
    EXPECT_EQ(go.GetComponent<Probe>(), nullptr);
    // An object cannot exist without its transform, so destroying the transform alone is refused.
    EXPECT_THROW(Object::DestroyImmediate(&go.GetTransform()), std::logic_error);
}

TEST_F(SceneGraph, AnObjectDestroyedDuringUpdateIsNotUpdatedAfterwards) {
    GameObject& a = GameObject::Create(scene(), "A");
    GameObject& b = GameObject::Create(scene(), "B");
    Ref<GameObject> bRef(b);
    // A is created first and updates first, while B is still due in the same pass. The Ref is
    // tested because this action runs again in the second update, when B no longer exists.
    a.AddComponent<Probe>(&journal).onUpdate = [&](Probe&) {
        if (bRef) Object::DestroyImmediate(bRef.Get());
    };
    b.AddComponent<Probe>(&journal);
    journal.clear();
    scenes.RunUpdate();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "B.Update"), 0);
    scenes.EndOfFrame();
    scenes.RunUpdate();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A.Update"), 2);
}

TEST_F(SceneGraph, QueriesSearchDepthFirstAndRespectInactiveObjects) {
    GameObject& root = GameObject::Create(scene(), "Root");
    GameObject& a = GameObject::Create(root.GetTransform(), "A");
    GameObject& a1 = GameObject::Create(a.GetTransform(), "A1");
    GameObject& b = GameObject::Create(root.GetTransform(), "B");
    // A1 lies two levels down and B only one, so a search level by level would meet id 2 first,
    // while a depth-first one meets id 1.
    a1.AddComponent<Marker>().id = 1;
    b.AddComponent<Marker>().id = 2;

    EXPECT_EQ(root.GetComponentInChildren<Marker>()->id, 1) << "depth first: A1 before B";
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Marker>()->id, 2);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true)->id, 1);

    std::vector<Marker*> all;
    root.GetComponentsInChildren(all, true);
    ASSERT_EQ(all.size(), 2u);
    all.clear();
    root.GetComponentsInChildren(all);
    EXPECT_EQ(all.size(), 1u);

    // Added only now, so that it takes no part in the downward queries above.
    root.AddComponent<Marker>().id = 9;
    EXPECT_EQ(a1.GetComponentInParent<Marker>(true)->id, 1) << "the object itself comes first";
    EXPECT_EQ(a1.GetComponentInParent<Marker>()->id, 9) << "inactive A1 and A are skipped";
    EXPECT_EQ(b.GetComponentInParent<Marker>()->id, 2);
}

namespace {
// An interface a component takes beside Component, so that it sits away from the start
// of the object: a find must hand out the interface's own address.
struct Tappable {
    virtual ~Tappable() = default;
    int taps = 0;
};
// One component that answers to three types: its own, Marker and Tappable. Each query must return
// a pointer converted to the type it asked for.
class TapMarker final : public Marker, public Tappable {};
class Plain final : public Component {};
}  // namespace

TEST_F(SceneGraph, QueriesByBaseOrInterfaceHandOutThePartAskedForEveryTime) {
    GameObject& go = GameObject::Create(scene(), "Go");
    go.AddComponent<Plain>();
    TapMarker& both = go.AddComponent<TapMarker>();
    both.id = 4;
    GameObject& other = GameObject::Create(scene(), "Other");
    other.AddComponent<Marker>().id = 5;
    // Asked more than once, so a remembered answer is read as well as the first one.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(go.GetComponent<Tappable>(), static_cast<Tappable*>(&both));
        EXPECT_EQ(go.GetComponent<Marker>(), static_cast<Marker*>(&both));
        EXPECT_EQ(go.GetComponent<TapMarker>(), &both);
        EXPECT_EQ(other.GetComponent<Tappable>(), nullptr) << "a plain marker is no interface";
        EXPECT_EQ(other.GetComponent<TapMarker>(), nullptr);
        EXPECT_EQ(other.GetComponent<Marker>()->id, 5);
        std::vector<Tappable*> tappables;
        scenes.FindObjectsOfType(tappables);
        ASSERT_EQ(tappables.size(), 1u);
        ++tappables[0]->taps;
    }
    // Three rounds with one tap each. A pointer to the wrong part of the object would not have
    // raised this counter.
    EXPECT_EQ(both.taps, 3);
}

TEST_F(SceneGraph, FindObjectsOfTypeSpansLoadedScenes) {
    Scene& other = scenes.CreateScene("Other");
    GameObject::Create(scene(), "X").AddComponent<Marker>().id = 1;
    GameObject::Create(other, "Y").AddComponent<Marker>().id = 2;
    GameObject& hidden = GameObject::Create(other, "Z");
    hidden.AddComponent<Marker>().id = 3;
    hidden.SetActive(false);
    std::vector<Marker*> found;
    scenes.FindObjectsOfType(found);
    EXPECT_EQ(found.size(), 2u);
    found.clear();
    scenes.FindObjectsOfType(found, true);
    EXPECT_EQ(found.size(), 3u);
}

// Readers that keep their own lists (the bots) sort them with ComesBefore: it must agree
// with the order a find returns, pair by pair, also after objects move in the hierarchy.
TEST_F(SceneGraph, ComesBeforeAgreesWithTheOrderOfAFind) {
    // Root holds A with A1 and A2, and B with B1. Second and Kept are further roots, and Elsewhere
    // sits in the other scene, so pairs are compared within a branch, between roots and across
    // scenes.
    Scene& other = scenes.CreateScene("Other");
    GameObject& root = GameObject::Create(scene(), "Root");
    GameObject& a = GameObject::Create(root.GetTransform(), "A");
    GameObject& a1 = GameObject::Create(a.GetTransform(), "A1");
    GameObject& a2 = GameObject::Create(a.GetTransform(), "A2");
    GameObject& b = GameObject::Create(root.GetTransform(), "B");
    GameObject& b1 = GameObject::Create(b.GetTransform(), "B1");
    GameObject& second = GameObject::Create(scene(), "Second");
    GameObject& elsewhere = GameObject::Create(other, "Elsewhere");
    GameObject& kept = GameObject::Create(scene(), "Kept");
    scenes.KeepAlive(kept);
    for (GameObject* o : {&root, &a, &a1, &a2, &b, &b1, &second, &elsewhere, &kept}) o->AddComponent<Marker>();
    b.SetActive(false);  // order does not depend on being active

    // The moves build on each other, and the empty first one checks the starting layout. The
    // fourth puts A1 under B1, so the fifth, which makes B1 a root, takes A1 along.
    const std::function<void()> moves[] = {
        [] {},
        [&] { a2.GetTransform().SetAsFirstSibling(); },
        [&] { b.GetTransform().SetSiblingIndex(0); },
        [&] { a1.GetTransform().SetParent(&b1.GetTransform()); },
        [&] { b1.GetTransform().SetParent(nullptr); },
        [&] { second.GetTransform().SetAsFirstSibling(); },
    };
    for (size_t m = 0; m < std::size(moves); ++m) {
        moves[m]();
        std::vector<Marker*> order;
        scenes.FindObjectsOfType(order, true);
        ASSERT_EQ(order.size(), 9u);
        // Compares all 81 pairs, in both directions. Where i equals j the answer must be false, as
        // std::sort needs an ordering in which nothing comes before itself.
        for (size_t i = 0; i < order.size(); ++i)
            for (size_t j = 0; j < order.size(); ++j)
                EXPECT_EQ(order[i]->GetTransform().ComesBefore(order[j]->GetTransform()), i < j)
                    << "after move " << m << ": " << order[i]->GetGameObject().Name() << " and "
                    << order[j]->GetGameObject().Name();
    }
}

// A reader that keeps what a find returned may trust it while the hierarchy version is
// unchanged: every change that can alter a find moves it, and plain movement does not.
TEST(HierarchyVersion, MovesWithEveryChangeAFindCanSee) {
    struct Case {
        const char* name;
        bool changesFinds;
        void (*change)(SceneSystem& scenes, GameObject& a, GameObject& b);
    };
    // The entries marked false matter as much as the others. Finds go by whether the object is
    // active, not by whether the component is enabled, and a SetActive that changes nothing must
    // not cost readers their stored results.
    const Case cases[] = {
        {"a root object is created", true, [](SceneSystem& s, GameObject&, GameObject&) { GameObject::Create(s.ActiveScene(), "New"); }},
        {"a child object is created", true, [](SceneSystem&, GameObject& a, GameObject&) { GameObject::Create(a.GetTransform(), "Kid"); }},
        {"a component is added", true, [](SceneSystem&, GameObject& a, GameObject&) { a.AddComponent<Marker>(); }},
        {"a component is destroyed", true,
         [](SceneSystem&, GameObject&, GameObject& b) { Object::DestroyImmediate(b.GetComponent<Marker>()); }},
        {"an object is destroyed", true, [](SceneSystem&, GameObject&, GameObject& b) { Object::DestroyImmediate(&b); }},
        {"an object is deactivated", true, [](SceneSystem&, GameObject&, GameObject& b) { b.SetActive(false); }},
        {"an object is reparented", true, [](SceneSystem&, GameObject& a, GameObject& b) { b.GetTransform().SetParent(&a.GetTransform()); }},
        {"siblings are reordered", true, [](SceneSystem&, GameObject&, GameObject& b) { b.GetTransform().SetAsFirstSibling(); }},
        {"a scene is created", true, [](SceneSystem& s, GameObject&, GameObject&) { s.CreateScene("Other"); }},
        {"an object moves to the keep-alive scene", true, [](SceneSystem& s, GameObject&, GameObject& b) { s.KeepAlive(b); }},
        {"an object moves", false,
         [](SceneSystem&, GameObject&, GameObject& b) {
             b.GetTransform().SetPosition({1, 2, 3});
             b.GetTransform().SetLocalEulerAngles({0, 45, 0});
         }},
        {"a component is disabled", false, [](SceneSystem&, GameObject&, GameObject& b) { b.GetComponent<Marker>()->SetEnabled(false); }},
        {"an active object is activated again", false, [](SceneSystem&, GameObject&, GameObject& b) { b.SetActive(true); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SceneSystem scenes;
        GameObject& a = GameObject::Create(scenes.ActiveScene(), "A");
        // Second among the roots, so making it the first sibling is a real change. Its marker
        // gives the cases that destroy or disable a component something to act on.
        GameObject& b = GameObject::Create(scenes.ActiveScene(), "B");
        b.AddComponent<Marker>();
        const uint64_t before = scenes.HierarchyVersion();
        // B may be destroyed by this call, so neither object is touched afterwards.
        k.change(scenes, a, b);
        // Asks only whether the number differs, as one change may move it by several steps.
        EXPECT_EQ(scenes.HierarchyVersion() != before, k.changesFinds);
    }
}

// Waking walks a list its own hooks may change: whatever is still there when its turn
// comes wakes, however many earlier entries went meanwhile.
TEST_F(SceneGraph, AHookThatDestroysAnEarlierSiblingLeavesTheRestToWake) {
    const struct {
        const char* name;
        bool siblingObjects;  // siblings are child objects (else components of one object)
        bool fromEnable;      // the destroying hook is OnEnable (else Awake)
    } cases[] = {
        {"component destroyed from Awake", false, false},
        {"component destroyed from OnEnable", false, true},
        {"child object destroyed from Awake", true, false},
        {"child object destroyed from OnEnable", true, true},
    };
    for (const auto& c : cases) {
        journal.clear();
        GameObject& root = GameObject::Create(scene(), c.name);
        // Keeps the three components from waking as they are added, so the destroying hook can be
        // set in time.
        root.SetActive(false);
        const auto add = [&](const char* label) -> Scripted& {
            GameObject& host = c.siblingObjects ? GameObject::Create(root.GetTransform(), label) : root;
            return host.AddComponent<Scripted>(&journal, label);
        };
        Scripted& early = add("early");
        Scripted& destroyer = add("destroyer");
        Scripted& late = add("late");
        Object* doomed = c.siblingObjects ? static_cast<Object*>(&early.GetGameObject()) : &early;
        (c.fromEnable ? destroyer.onEnable : destroyer.onAwake) = [doomed] { Object::DestroyImmediate(doomed); };

        // When early goes, the list shrinks from three entries to two and late slips from place 2
        // to place 1. A walk that simply went on to place 2 would miss it.
        root.SetActive(true);
        EXPECT_TRUE(late.HasAwoken()) << c.name;
        // The same list fits all four cases: early has finished both hooks before it is destroyed,
        // and destroyer logs each hook before acting.
        EXPECT_EQ(journal, (std::vector<std::string>{"early.Awake", "early.OnEnable", "destroyer.Awake",
                                                     "destroyer.OnEnable", "late.Awake", "late.OnEnable"}))
            << c.name;
        Object::DestroyImmediate(&root);
    }
}
