// The frame's component passes walk only components whose hook does something: a type
// that leaves a hook as it is drops out of that pass after its first call. These tests
// pin what must not change with that: every override runs every pass, Start runs once
// for every component (with or without hooks) at the first pass that finds it active,
// in awake order, and components that come and go keep their places.
#include "platform/scene/scene_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Velmora::Platform;

namespace {

using Journal = std::vector<std::string>;

// Only Start: in no pass's list once it has started.
class StartOnly : public Component {
public:
    explicit StartOnly(Journal* j) : _j(j) {}

protected:
    void Start() override { _j->push_back(GetGameObject().Name() + ".Start"); }

private:
    Journal* _j;
};

// One hook of the three, chosen by the subclass.
class Hooked : public Component {
public:
    explicit Hooked(Journal* j) : _j(j) {}

protected:
    void Start() override { Log("Start"); }
    void Log(const char* what) { _j->push_back(GetGameObject().Name() + "." + what); }

private:
    Journal* _j;
};

class UpdateOnly : public Hooked {
public:
    using Hooked::Hooked;

protected:
    void Update() override { Log("Update"); }
};

class LateOnly : public Hooked {
public:
    using Hooked::Hooked;

protected:
    void LateUpdate() override { Log("LateUpdate"); }
};

class FixedOnly : public Hooked {
public:
    using Hooked::Hooked;

protected:
    void FixedUpdate() override { Log("FixedUpdate"); }
};

// Inherits its Update from UpdateOnly without restating it: still runs.
class InheritsUpdate : public UpdateOnly {
public:
    using UpdateOnly::UpdateOnly;
};

void Frame(SceneSystem& scenes, int fixedSteps = 1) {
    scenes.RunUpdate();
    scenes.RunLateUpdate();
    for (int i = 0; i < fixedSteps; ++i) scenes.RunFixedUpdate();
    scenes.EndOfFrame();
}

}  // namespace

TEST(ComponentPasses, EveryOverrideRunsEveryFrameAndStartOnceInAwakeOrder) {
    Journal j;
    SceneSystem scenes;
    Scene& scene = scenes.ActiveScene();
    GameObject::Create(scene, "s").AddComponent<StartOnly>(&j);
    GameObject::Create(scene, "u").AddComponent<UpdateOnly>(&j);
    GameObject::Create(scene, "l").AddComponent<LateOnly>(&j);
    GameObject::Create(scene, "f").AddComponent<FixedOnly>(&j);
    GameObject::Create(scene, "i").AddComponent<InheritsUpdate>(&j);
    for (int frame = 0; frame < 3; ++frame) Frame(scenes, 2);
    const Journal expected = {
        // First frame: every component starts in the first pass, in awake order.
        "s.Start", "u.Start", "u.Update", "l.Start", "f.Start", "i.Start", "i.Update",
        "l.LateUpdate", "f.FixedUpdate", "f.FixedUpdate",
        "u.Update", "i.Update", "l.LateUpdate", "f.FixedUpdate", "f.FixedUpdate",
        "u.Update", "i.Update", "l.LateUpdate", "f.FixedUpdate", "f.FixedUpdate",
    };
    EXPECT_EQ(j, expected);
}

// A component that is not active when the passes first meet it has not started, so it
// stays in every list and starts, then runs, once it is enabled or its object activated.
TEST(ComponentPasses, LateActivationStillStartsAndRuns) {
    Journal j;
    SceneSystem scenes;
    Scene& scene = scenes.ActiveScene();
    GameObject& off = GameObject::Create(scene, "off");
    auto& fixed = off.AddComponent<FixedOnly>(&j);
    fixed.SetEnabled(false);
    GameObject& asleep = GameObject::Create(scene, "asleep");
    asleep.AddComponent<StartOnly>(&j);
    asleep.SetActive(false);
    // Awake ran for `off` (active object), not yet for `asleep`.
    Frame(scenes);
    EXPECT_TRUE(j.empty());
    fixed.SetEnabled(true);
    asleep.SetActive(true);
    Frame(scenes);
    Frame(scenes);
    const Journal expected = {"off.Start", "asleep.Start", "off.FixedUpdate", "off.FixedUpdate"};
    EXPECT_EQ(j, expected);
}

// Components destroyed, disabled or added between and during frames: the lists keep the
// survivors in awake order, a disabled one sits out, and one added during a pass runs
// from the next pass on.
TEST(ComponentPasses, ComingAndGoingKeepsTheOrder) {
    Journal j;
    SceneSystem scenes;
    Scene& scene = scenes.ActiveScene();
    GameObject& a = GameObject::Create(scene, "a");
    a.AddComponent<UpdateOnly>(&j);
    GameObject& b = GameObject::Create(scene, "b");
    b.AddComponent<UpdateOnly>(&j);
    GameObject::Create(scene, "quiet").AddComponent<StartOnly>(&j);
    GameObject& c = GameObject::Create(scene, "c");
    auto& cu = c.AddComponent<UpdateOnly>(&j);
    Frame(scenes);
    j.clear();

    Object::DestroyImmediate(&b);
    cu.SetEnabled(false);
    GameObject::Create(scene, "d").AddComponent<UpdateOnly>(&j);
    Frame(scenes);
    cu.SetEnabled(true);
    Frame(scenes);
    const Journal expected = {"a.Update", "d.Start", "d.Update", "a.Update", "c.Update", "d.Update"};
    EXPECT_EQ(j, expected);
}

namespace {
// Does something to the scene from inside the update pass.
class Acts : public Component {
public:
    Acts(Journal* j, std::function<void()> act) : _j(j), _act(std::move(act)) {}

protected:
    void Update() override {
        _j->push_back(GetGameObject().Name() + ".Update");
        if (_act) _act();
        _act = nullptr;  // once
    }

private:
    Journal* _j;
    std::function<void()> _act;
};
}  // namespace

// The passes skip components that cannot run (most of a level's sit in inactive objects);
// what a hook switches on or off during a pass still counts in that pass by awake order:
// a component after the hook runs at once, one before it from the next pass.
TEST(ComponentPasses, SwitchesDuringAPassTakeEffectByAwakeOrder) {
    struct Scene3 {
        GameObject* early;
        Component* earlyC;
        GameObject* late;
        Component* lateC;
    };
    struct Case {
        const char* name;
        std::function<void(Scene3&)> before;  // the states before the first frame
        std::function<void(Scene3&)> act;     // what the middle component's first Update does
        Journal expected;                     // over the first two frames
    };
    const Case cases[] = {
        {"enable a later one", [](Scene3& s) { s.lateC->SetEnabled(false); }, [](Scene3& s) { s.lateC->SetEnabled(true); },
         {"early.Start", "early.Update", "mid.Update", "late.Start", "late.Update", "early.Update", "mid.Update", "late.Update"}},
        {"activate a later object", [](Scene3& s) { s.late->SetActive(false); }, [](Scene3& s) { s.late->SetActive(true); },
         {"early.Start", "early.Update", "mid.Update", "late.Start", "late.Update", "early.Update", "mid.Update", "late.Update"}},
        {"enable an earlier one", [](Scene3& s) { s.earlyC->SetEnabled(false); }, [](Scene3& s) { s.earlyC->SetEnabled(true); },
         {"mid.Update", "late.Start", "late.Update", "early.Start", "early.Update", "mid.Update", "late.Update"}},
        {"disable a later one", [](Scene3&) {}, [](Scene3& s) { s.lateC->SetEnabled(false); },
         {"early.Start", "early.Update", "mid.Update", "early.Update", "mid.Update"}},
        {"deactivate an earlier object", [](Scene3&) {}, [](Scene3& s) { s.early->SetActive(false); },
         {"early.Start", "early.Update", "mid.Update", "late.Start", "late.Update", "mid.Update", "late.Update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal j;
        SceneSystem scenes;
        Scene& scene = scenes.ActiveScene();
        // Components that never run, around the three that matter.
        for (int i = 0; i < 20; ++i)
            GameObject::Create(scene, "idle" + std::to_string(i)).AddComponent<UpdateOnly>(&j).SetEnabled(false);
        Scene3 s{};
        s.early = &GameObject::Create(scene, "early");
        s.earlyC = &s.early->AddComponent<UpdateOnly>(&j);
        GameObject::Create(scene, "mid").AddComponent<Acts>(&j, [&] { c.act(s); });
        s.late = &GameObject::Create(scene, "late");
        s.lateC = &s.late->AddComponent<UpdateOnly>(&j);
        for (int i = 0; i < 5; ++i)
            GameObject::Create(scene, "idleAfter" + std::to_string(i)).AddComponent<UpdateOnly>(&j).SetEnabled(false);
        c.before(s);
        Frame(scenes);
        Frame(scenes);
        EXPECT_EQ(j, c.expected);
    }
}

// Over many frames with nothing switched, the same components run in the same order;
// switching one back on puts it back in its place.
TEST(ComponentPasses, QuietFramesKeepRunningTheSameComponents) {
    Journal j;
    SceneSystem scenes;
    Scene& scene = scenes.ActiveScene();
    std::vector<Component*> all;
    for (int i = 0; i < 8; ++i) all.push_back(&GameObject::Create(scene, "c" + std::to_string(i)).AddComponent<UpdateOnly>(&j));
    for (int i = 0; i < 8; i += 2) all[static_cast<size_t>(i)]->SetEnabled(false);
    Frame(scenes);
    j.clear();
    for (int frame = 0; frame < 3; ++frame) Frame(scenes);
    EXPECT_EQ(j, (Journal{"c1.Update", "c3.Update", "c5.Update", "c7.Update", "c1.Update", "c3.Update", "c5.Update",
                          "c7.Update", "c1.Update", "c3.Update", "c5.Update", "c7.Update"}));
    j.clear();
    all[4]->SetEnabled(true);
    Frame(scenes);
    EXPECT_EQ(j, (Journal{"c1.Update", "c3.Update", "c4.Start", "c4.Update", "c5.Update", "c7.Update"}));
}
