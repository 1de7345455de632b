/*
 * Gives each test its own small application in which slot machines run frame by frame without real
 * time. SetUp makes the component types known by name and binds the shared services; Machine then
 * builds an instance from the template and sends its log lines to a list the test can read.
 * RunUntil moves the application and the fixture's clock together, so tweens and time checks
 * agree. Two helpers supply weight and multiplier tables.
 */
#pragma once
// A slot machine built from the fixture template, with the services it takes from the
// container and simulated time.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/finish/finish_block_entity.h"
#include "game/finish/finish_components.h"
#include "platform/app/application.h"
#include "platform/app/random.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/template_instantiator.h"
#include "platform/di/container.h"
#include "platform/di/prefab_instantiator.h"
#include "platform/particles/particle_emitter.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/text_label.h"

namespace Velmora::Game::Testing {

inline std::filesystem::path FinishFixtureRoot() { return std::filesystem::path(VELMORA_TEST_FIXTURES) / "assets"; }

class FinishScene : public ::testing::Test {
protected:
    static constexpr double Frame = 1.0 / 60.0;

    void SetUp() override {
        // Types have to be registered before the first Machine call, since templates refer to
        // components by name.
        RegisterFinishComponents(registry);
        registry.Register<Platform::TextLabel>("TextLabel");
        registry.Register<Platform::BoxCollider>("BoxCollider");
        registry.Register<Platform::ParticleEmitter>("ParticleEmitter");
        container.Bind<Platform::TweenSystem>().FromInstance(&tweens);
        container.Bind<Platform::Random>().FromInstance(&random);
        container.Bind<Platform::PrefabInstantiator>().FromInstance(&prefabs);
        container.Start();
    }

    FinishBlockEntity& Machine() {
        // Every call adds another machine to the same scene, and all of them write to the one
        // logLines list.
        Platform::GameObject& go = prefabs.Instantiate("Finish/FinishBlock", app.Scenes().ActiveScene());
        FinishBlockEntity& machine = *go.GetComponent<FinishBlockEntity>();
        machine.SetLogSink([this](const std::string& line) { logLines.push_back(line); });
        return machine;
    }

    Platform::Transform& Child(FinishBlockEntity& machine, const std::string& path) {
        Platform::Transform* t = &machine.Transform();
        size_t from = 0;
        while (from <= path.size()) {
            // Without a further slash, find returns a value larger than any size, so min picks the
            // end of the path. For "Wheels/Wheel0" the parts are characters 0 to 5 and 7 to 12;
            // from then becomes 14 and the loop ends.
            const size_t slash = std::min(path.find('/', from), path.size());
            const std::string name = path.substr(from, slash - from);
            Platform::Transform* next = nullptr;
            for (int i = 0; i < t->ChildCount(); ++i)
                if (t->GetChild(i).GetGameObject().Name() == name) next = &t->GetChild(i);
            if (!next) throw std::runtime_error("no child " + path);
            t = next;
            from = slash + 1;
        }
        return *t;
    }

    // Simulated frames of 1/60 s until `seconds` after the start have passed.
    void RunUntil(double seconds) {
        // The target is an absolute time, and one already passed runs no frame. The small margin
        // absorbs rounding in the summed frames, which could otherwise add a frame at a round
        // target such as 1.0.
        while (now < seconds - 1e-9) {
            app.Frame(Frame);
            now += Frame;
        }
    }

    // Order matters from here on: later members are built from earlier ones and are destroyed
    // before them.
    Platform::Application app{3};
    Platform::TweenSystem tweens{app};
    // A fixed seed makes every test start from the same random sequence.
    Platform::Random random{20240611};
    Platform::ComponentRegistry registry;
    Platform::AssetDatabase assets{FinishFixtureRoot()};
    Platform::TemplateInstantiator templates{assets, registry};
    Platform::Container container;
    Platform::PrefabInstantiator prefabs{container, templates};
    std::vector<std::string> logLines;
    double now = 0;
};

inline FinishBlockEntity::ProbabilityTable Weights(std::initializer_list<Utils::Pair<int32_t, float>> pairs) {
    return FinishBlockEntity::ProbabilityTable(pairs);
}

inline const FinishBlockEntity::MultiplierTable& DefaultMultipliers() {
    return SlotMachineJSONModel::Default().Multipliers();
}

}  // namespace Velmora::Game::Testing
