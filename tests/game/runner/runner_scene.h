/*
 * Assembles a working world in one constructor: component types are registered by name, services
 * are bound as instances, the container is started, and only then are signals declared and
 * subscribed. Builders go through the template instantiator or assemble an inactive object by
 * hand, and either way injection comes before the object is used. Tests then advance the
 * application, which drives tweens and physics, and read the results from the entities or from the
 * recorded signal lists. The profile, random source and services are shared by everything in one
 * scene, while separate scenes share only global game values.
 */
#pragma once
// A small game scene for the runner's tests: the application with tweens and physics, a
// container that hands out what the runner's components ask for, the runner's signals
// recorded as they fire, and builders for the runner, its spline, chips and groups.
#include "game/shared/game_scene_signals.h"
#include "game/profile/ihyper_casual_preferences_manager.h"
#include "game/runner/player_entity.h"
#include "game/runner/player_spline_entity.h"
#include "game/runner/runner_components.h"
#include "game/runner/token_entity.h"
#include "game/runner/token_group_entity.h"
#include "platform/app/application.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/template_instantiator.h"
#include "platform/di/container.h"
#include "platform/di/prefab_instantiator.h"
#include "platform/di/signal_bus.h"
#include "platform/animation/animator.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/spline/spline.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/text_label.h"

#include <string>
#include <vector>

namespace Velmora::Game::RunnerTests {

// Only the income (and, for the challenges, the luck) matters; everything else answers
// with a fresh profile.
class StubProfile final : public IHyperCasualPreferencesManager {
public:
    // At 1 the chain's value equals its length, which keeps the expected label texts simple.
    int32_t income = 1;
    int32_t luck = 1;

    int32_t LevelIndex() const override { return 1; }
    void SetLevelIndex(int32_t) override {}
    int64_t Coins() const override { return 0; }
    void IncreaseCoins(int64_t) override {}
    void SetCoins(int64_t) override {}
    int32_t Luck() const override { return luck; }
    // Upgrading adds to the current value, while setting replaces it; income works the same way.
    void UpgradeLuck(int32_t amount) override { luck += amount; }
    void SetLuck(int32_t amount) override { luck = amount; }
    int32_t Token() const override { return 1; }
    void UpgradeToken(int32_t) override {}
    void SetToken(int32_t) override {}
    int32_t Income() const override { return income; }
    void UpgradeIncome(int32_t amount) override { income += amount; }
    void SetIncome(int32_t amount) override { income = amount; }
    int64_t ReviewPopupTime() const override { return 0; }
    void UpdateReviewPopupTime(int64_t) override {}
    int32_t ReviewPopupRepetition() const override { return 0; }
    void IncreaseReviewPopupRepetition() override {}
    int64_t LastAdTime() const override { return 0; }
    void UpdateLastAdTime(int64_t) override {}
    UpgradeItem LastUpgradeItem() const override { return UpgradeItem::Unknown; }
    void UpdateLastUpgradeItem(UpgradeItem) override {}
    bool IsChallengeOfferUnlocked(int32_t) const override { return false; }
    void UnlockChallengeOffer(int32_t) override {}
    const std::vector<int32_t>& UnlockedChallengeOffers() const override { return _none; }
    bool IsChallengeOfferSkipped(int32_t) const override { return false; }
    void SkipChallengeOffer(int32_t) override {}
    void CleanSkippedChallengeOffer() override {}
    const std::vector<int32_t>& SkippedChallengeOffers() const override { return _none; }
    float ChallengeOfferProgressionRatio() const override { return 0; }
    void IncreaseChallengeOfferProgressionRatio(float) override {}
    void ResetChallengeOfferProgressionRatio() override {}
    const std::vector<int32_t>& WaitingLevelList() const override { return _none; }
    void AddLevelIntoWaitingLevelList(int32_t) override {}
    void RemoveFirstFromWaitingLevelList() override {}
    const std::vector<int32_t>& AddedLevelList() const override { return _none; }
    void AddLevelIntoAddedLevelList(int32_t) override {}

private:
    // The list getters return references, so they need an object that lives as long as the
    // profile; a temporary empty vector would dangle.
    std::vector<int32_t> _none;
};

// Templates name their mesh; the runner reads it from the template, so the test
// registry only needs to accept the field.
struct DesignerMesh final : Platform::Component {
    // The key has to match the field name used in the templates. The type is registered as
    // "MeshRenderer", the component name that templates give.
    static void Describe(Platform::Fields<DesignerMesh>& f) { f.Field("_mesh", &DesignerMesh::mesh); }
    std::string mesh;
};

// Members refer to each other and the signal handlers capture this, so a scene has to stay where
// it was built.
class RunnerScene {
public:
    // A fixed seed makes random draws repeat from run to run, and two scenes that make the same
    // calls get the same results. Tests that compare two scenes rely on that.
    static constexpr uint64_t Seed = 20240611;

    // Members are initialised in the order they are declared, not in the order of this list, so
    // the registry and assets already exist when templates takes them.
    explicit RunnerScene(uint64_t seed = Seed) : app(seed), assets(VELMORA_TEST_FIXTURES "/assets"), templates(assets, registry) {
        RegisterRunnerComponents(registry);
        registry.Register<Platform::BoxCollider>("BoxCollider");
        registry.Register<Platform::CapsuleCollider>("CapsuleCollider");
        registry.Register<Platform::Rigidbody>("Rigidbody");
        registry.Register<Platform::TextLabel>("TextLabel");
        registry.Register<Platform::Animator>("Animator");
        registry.Register<DesignerMesh>("MeshRenderer");
        container.InstallSignalBus();
        // These bindings point at members of the scene, so a test that changes the profile changes
        // what the injected components see.
        container.Bind<Platform::TweenSystem>().FromInstance(&tweens);
        container.Bind<Platform::Random>().FromInstance(&app.GetRandom());
        container.Bind<IHyperCasualPreferencesManager>().FromInstance(&profile);
        container.Bind<Platform::TemplateInstantiator>().FromInstance(&templates);
        // All bindings are in place before the start, and the bus is resolved after it.
        container.Start();
        bus = &container.Resolve<Platform::SignalBus>();
        // Each signal type is declared before a handler subscribes to it.
        bus->DeclareSignal<TokenTriggeredSignal>();
        bus->DeclareSignal<TokenGroupTriggeredSignal>();
        bus->DeclareSignal<ObstacleTriggeredSignal>();
        bus->Subscribe<TokenTriggeredSignal>([this](const TokenTriggeredSignal& s) { tokenSignals.push_back(s.TokenEntity); });
        bus->Subscribe<TokenGroupTriggeredSignal>(
            [this](const TokenGroupTriggeredSignal& s) { groupSignals.push_back(s.TokenGroupEntity); });
        // Obstacle hits record the chip that touched the obstacle, not the obstacle.
        bus->Subscribe<ObstacleTriggeredSignal>(
            [this](const ObstacleTriggeredSignal& s) { obstacleSignals.push_back(s.TokenEntity); });
    }
    // A destructor's body runs before any member is destroyed, so the container is disposed while
    // the tweens, profile and templates it points to are still alive.
    ~RunnerScene() { container.Dispose(); }

    Platform::Scene& ActiveScene() { return app.Scenes().ActiveScene(); }

    // A template instance with every component injected from the scene container.
    Platform::GameObject& Instantiate(const std::string& path) {
        return Platform::PrefabInstantiator(container, templates).Instantiate(path, ActiveScene());
    }

    // An inactive object: add components, then Activate (Awake runs after injection).
    Platform::GameObject& Inactive(const std::string& name, const Platform::Vector3& position = {0, 0, 0}) {
        Platform::GameObject& go = Platform::GameObject::Create(ActiveScene(), name);
        // Deactivated before any component is added, so none of them wakes up with its injected
        // fields still empty.
        go.SetActive(false);
        go.GetTransform().SetPosition(position);
        return go;
    }
    void Activate(Platform::GameObject& go) {
        // Injection has to come first: switching the object on is what runs Awake, which may use
        // the injected services.
        Platform::PrefabInstantiator(container, templates).InjectGameObject(go);
        go.SetActive(true);
    }

    PlayerEntity& Runner(const Platform::Vector3& position = {0, 0, 0}) {
        Platform::GameObject& go = Instantiate("Runner/Runner");
        // The scene has no floor, so with gravity on the runner would fall during any test that
        // advances time.
        go.GetComponent<Platform::Rigidbody>()->SetUseGravity(false);
        go.GetTransform().SetPosition(position);
        return *go.GetComponent<PlayerEntity>();
    }

    // A straight spline of `nodes` nodes, 1 unit apart along z.
    PlayerSplineEntity& PlayerSpline(int nodes = 8) {
        // The object stays inactive until the spline and all its nodes exist, so the entity finds
        // a complete path when it wakes. The default 8 nodes lie at local z 0 to 7, a path 7 units
        // long.
        Platform::GameObject& go = Inactive("PlayerSpline");
        go.AddComponent<Platform::Spline>();
        for (int i = 0; i < nodes; ++i)
            Platform::GameObject::Create(go.GetTransform(), "Node" + std::to_string(i))
                .GetTransform()
                .SetLocalPosition({0, 0, static_cast<float>(i)});
        go.AddComponent<PlayerSplineEntity>();
        Activate(go);
        return *go.GetComponent<PlayerSplineEntity>();
    }

    TokenEntity& Chip(const Platform::Vector3& position = {0, 0, 0}) {
        Platform::GameObject& go = Instantiate("Runner/Chip");
        // Placed after instantiation, so the given position replaces the one from the template.
        go.GetTransform().SetPosition(position);
        return *go.GetComponent<TokenEntity>();
    }

    // A trigger-less solid on `layer` that the test moves onto things to touch them.
    Platform::GameObject& Probe(int layer, const Platform::Vector3& position) {
        Platform::GameObject& go = Platform::GameObject::Create(ActiveScene(), "Probe");
        // The layer is set before the collider is added, so the collider never exists on the
        // default layer. The probe has no injected components and is active from the start.
        go.SetLayer(layer);
        go.GetTransform().SetPosition(position);
        go.AddComponent<Platform::BoxCollider>(Platform::Vector3{1, 1, 1});
        return go;
    }

    // Declared first because tweens and physics are built on it; being destroyed in reverse order,
    // they go before it does.
    Platform::Application app;
    Platform::TweenSystem tweens{app};
    Platform::PhysicsWorld physics{app};
    Platform::ComponentRegistry registry;
    Platform::AssetDatabase assets;
    Platform::TemplateInstantiator templates;
    StubProfile profile;
    // Declared after the services it is given, so it is also destroyed before them.
    Platform::Container container;
    // Not owned: it points to the bus resolved from the container and is valid only until the
    // container is disposed.
    Platform::SignalBus* bus = nullptr;
    // Entries are in firing order and are plain pointers that keep nothing alive, so one must not
    // be dereferenced after its entity is destroyed.
    std::vector<TokenEntity*> tokenSignals;
    std::vector<TokenGroupEntity*> groupSignals;
    std::vector<TokenEntity*> obstacleSignals;
};

}  // namespace Velmora::Game::RunnerTests
