#pragma once
// A small scene for the contest tests: the application with tweens, physics and
// animators, a container that hands the contestants what they ask for, templates written
// by the test itself (read by the same code as the game's), and animators whose states
// log when they are entered: each state is named after the trigger that leads to it, so
// the log reads as the triggers a contestant fired.
#include "game/challenges/contest_components.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_driver.h"
#include "platform/app/application.h"
#include "platform/app/clock.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/engine_components.h"
#include "platform/assets/template_instantiator.h"
#include "platform/di/container.h"
#include "platform/di/prefab_instantiator.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_system.h"
#include "temp_folder.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace Velmora::Game::ContestTests {

using Json = nlohmann::json;

// Logs, with the game time, every "Enter:<state>" clip event its object hears.
class EntryLog final : public Platform::Component {
public:
    struct Entry {
        std::string name;
        float time;
    };
    void Inject(Platform::Container& c) { _clock = &c.Resolve<Platform::Clock>(); }
    bool OnAnimationEvent(std::string_view method) override {
        // A looping state announces itself again each loop; only its entry counts.
        const auto* animator = GetComponent<Platform::Animator>();
        if (method.starts_with("Enter:") && animator && animator->NormalizedTime() < 1.0f)
            entries.push_back({std::string(method.substr(6)), _clock->Time()});
        return false;
    }
    std::vector<Entry> entries;

private:
    const Platform::Clock* _clock = nullptr;
};

// An animator controller in template form: one state per trigger, entered from any state
// (itself included) when the trigger is set, each clip announcing its entry at time 0.
// `extraEvents` adds clip events to the state of that name.
inline Json TriggerController(std::initializer_list<const char*> triggers, const char* defaultState = "Idle",
                              const char* eventState = nullptr, Json extraEvents = Json::array()) {
    Json c = {{"name", "Tests/TriggerLog"}, {"parameters", Json::array()}, {"states", Json::array()},
              {"transitions", Json::array()}, {"defaultState", defaultState}};
    bool hasDefault = false;
    for (const char* t : triggers) hasDefault |= std::string(t) == defaultState;
    if (!hasDefault) c["states"].push_back({{"name", defaultState}, {"clip", {{"length", 1}, {"loop", true}}}});
    for (const char* t : triggers) {
        c["parameters"].push_back({{"name", t}, {"type", "trigger"}});
        Json events = Json::array({{{"time", 0}, {"method", std::string("Enter:") + t}}});
        if (eventState && std::string(eventState) == t)
            for (const Json& e : extraEvents) events.push_back(e);
        c["states"].push_back({{"name", t}, {"clip", {{"length", 1}, {"loop", true}, {"events", events}}}});
        c["transitions"].push_back(
            {{"to", t}, {"conditions", Json::array({{{"parameter", t}, {"mode", "If"}}})}, {"canTransitionToSelf", true}});
    }
    return c;
}

inline Json AnimatorWithLog(const Json& controller, bool enabled = true) {
    return Json::array({{{"type", "Animator"}, {"_controller", controller}, {"enabled", enabled}}, {{"type", "EntryLog"}}});
}

class ContestScene {
public:
    explicit ContestScene(uint64_t seed = 20261225)
        : app(seed), assets(folder.Path()), templates(assets, registry) {
        Platform::RegisterEngineComponents(registry);
        RegisterContestComponents(registry);
        registry.Register<EntryLog>("EntryLog");
        container.Bind<Platform::TweenSystem>().FromInstance(&tweens);
        container.Bind<Platform::Random>().FromInstance(&app.GetRandom());
        container.Bind<Platform::Clock>().FromInstance(&app.GetClock());
        container.Start();
    }
    ~ContestScene() { container.Dispose(); }

    Platform::Scene& ActiveScene() { return app.Scenes().ActiveScene(); }

    // Writes `doc` as the template `name` and instantiates it with injection.
    Platform::GameObject& FromTemplate(const std::string& name, const Json& doc) {
        if (!assets.Exists(name)) std::ofstream(folder.Path() / (name + ".json")) << doc.dump(1);
        return Platform::PrefabInstantiator(container, templates).Instantiate(name, ActiveScene());
    }

    float Now() { return app.GetClock().Time(); }

    Testing::TempFolder folder;
    Platform::Application app;
    Platform::TweenSystem tweens{app};
    Platform::PhysicsWorld physics{app};
    Platform::AnimatorDriver animators{app};
    Platform::ComponentRegistry registry;
    Platform::AssetDatabase assets;
    Platform::TemplateInstantiator templates;
    Platform::Container container;
};

}  // namespace Velmora::Game::ContestTests
