// The frame's component passes walk only components whose hook does something: a type
// that leaves a hook as it is drops out of that pass after its first call. These tests
// pin what must not change with that: every override runs every pass, Start runs once
// for every component (with or without hooks) at the first pass that finds it active,
// in awake order, and components that come and go keep their places.
#include "platform/scene/scene_system.h"

#include <gtest/gtest.h>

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
