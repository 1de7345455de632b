/*
 * Builds a ready-to-run scene for a test and lets the test look inside it. The constructor
 * registers components for the chosen asset root, binds the scene's own members into the
 * container, starts it, then declares the signals and records the two lens ones. Tests then
 * instantiate challenges through the container-backed instantiator and advance time in fixed
 * frames, reading results from the recorders and public members. Because the container is given
 * pointers to those members, it is disposed of before they go.
 */
#pragma once
// A small game scene for the challenges' tests: the application with tweens and physics,
// a container with what challenges and lenses inject (profile, haptics, the token, token
// group and emoji tables), the lens signals recorded as they fire, a host standing in for
// the level controller, and a challenge type whose odds the test sets.
#include "game/challenges/base_challenge_entity.h"
#include "game/challenges/challenge_components.h"
#include "game/challenges/ichallenge_host.h"
#include "game/challenges/lens_entity.h"
#include "game/flow/game_components.h"
#include "game/runner/runner_components.h"
#include "game/shared/game_scene_signals.h"
#include "game/shared/ivibration_manager.h"
#include "platform/animation/animator_driver.h"
#include "platform/app/application.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/template_instantiator.h"
#include "platform/di/container.h"
#include "platform/di/prefab_instantiator.h"
#include "platform/di/signal_bus.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/text_label.h"
#include "tests/game/runner/runner_scene.h"

#include <string>
#include <vector>

namespace Velmora::Game::ChallengeTests {

using RunnerTests::DesignerMesh;
using RunnerTests::StubProfile;

class RecordingHaptics final : public IVibrationManager {
public:
    std::vector<std::string> notes;
    bool IsHapticSupported() const override { return true; }
    void Notification(NotificationType type) override {
        // Kinds other than Success and Warning are noted as Error, and Impact below drops its
        // argument, so tests compare plain strings in call order.
        notes.push_back(type == NotificationType::Success   ? "Success"
                        : type == NotificationType::Warning ? "Warning"
                                                            : "Error");
    }
    void Impact(ImpactType) override { notes.push_back("Impact"); }
    void Selection() override { notes.push_back("Selection"); }
};

// A challenge whose multiplier and table the test sets; it settles the way the challenge
// types do, and opens the shared steps to the tests.
class TestChallengeEntity final : public BaseChallengeEntity {
public:
    int32_t multiplier = 2;
    Probabilities table{{0, 0.5f}, {1, 0.5f}};
    int finishCalls = 0;
    // Stays Normal until the first finish, so a test expecting Normal needs finishCalls to tell a
    // settled challenge from an untouched one.
    ChallengeResultType lastMood = ChallengeResultType::Normal;

    // The mood is worked out first and stored, so the emoji is played for the same mood the test
    // reads back. The prize is prepared before it is given.
    void FinishChallenge(int prizeAmount, int winnerIndex) override {
        ++finishCalls;
        lastMood = GetChallengeResultType(prizeAmount, winnerIndex);
        PreparePrize(prizeAmount);
        PlayEmoji(lastMood, 0);
        GivePrizeWithAnimation();
    }
    int32_t GetPrizeMultiplier() const override { return multiplier; }
    Probabilities GetProbabilities() const override { return table; }

    using BaseChallengeEntity::GivePrizeWithAnimation;
    using BaseChallengeEntity::PlayEmoji;
    using BaseChallengeEntity::PreparePrize;
};

class RecordingHost final : public IChallengeHost {
public:
    // Set by the test and not owned; null until then. The camera target and virtual camera are
    // null throughout, so whatever runs against this host must cope without them.
    PlayerEntity* player = nullptr;
    PlayerEntity* ChallengePlayer() const override { return player; }
    CameraTargetEntity* ChallengeCameraTarget() const override { return nullptr; }
    VirtualCameraEntity* ChallengeVirtualCamera() const override { return nullptr; }
};

// Which templates a scene builds from: the test fixtures (with the test challenge type and
// stand-in meshes) or the game's own assets and components.
enum class Assets { Fixtures, Game };

class ChallengeScene {
public:
    // A fixed seed makes random draws repeat from run to run; the container hands out the
    // generator of the application built with it.
    static constexpr uint64_t Seed = 20240611;
    // As a power of two, frame times add up without rounding: 64 frames make exactly 1 s.
    static constexpr double Frame = 1.0 / 64.0;  // exact in binary

    explicit ChallengeScene(uint64_t seed = Seed, Assets from = Assets::Fixtures)
        : app(seed),
          assets(from == Assets::Game ? std::string(VELMORA_ASSET_ROOT) : std::string(VELMORA_TEST_FIXTURES "/assets")),
          templates(assets, registry) {
        if (from == Assets::Game) {
            RegisterGameComponents(registry);
            tokenPrefabs = {Platform::AssetRef("Runner/Token_Red"), Platform::AssetRef("Runner/Token_Blue")};
            tokenGroupPrefab = Platform::AssetRef("Runner/TokenGroup");
            emojis.Add(ChallengeResultType::Happy, {Platform::AssetRef("Effects/Emoji_Grin"), Platform::AssetRef("Effects/Emoji_Party")});
            emojis.Add(ChallengeResultType::Normal, {Platform::AssetRef("Effects/Emoji_Smile")});
            emojis.Add(ChallengeResultType::Sad, {Platform::AssetRef("Effects/Emoji_Frown")});
            emojis.Add(ChallengeResultType::Lucky, {Platform::AssetRef("Effects/Emoji_Clover")});
        } else {
            RegisterRunnerComponents(registry);
            RegisterChallengeComponents(registry);
            registry.Register<Platform::BoxCollider>("BoxCollider");
            registry.Register<Platform::CapsuleCollider>("CapsuleCollider");
            registry.Register<Platform::Rigidbody>("Rigidbody");
            registry.Register<Platform::TextLabel>("TextLabel");
            registry.Register<DesignerMesh>("MeshRenderer");
            emojis.Add(ChallengeResultType::Happy, {Platform::AssetRef("Finish/EmojiGrin"), Platform::AssetRef("Finish/EmojiParty")});
            emojis.Add(ChallengeResultType::Normal, {Platform::AssetRef("Finish/EmojiStar")});
            // Sad shares its emoji with Normal, and Lucky shares one with Happy, so the emoji
            // shown does not by itself identify the mood; lastMood does.
            emojis.Add(ChallengeResultType::Sad, {Platform::AssetRef("Finish/EmojiStar")});
            emojis.Add(ChallengeResultType::Lucky, {Platform::AssetRef("Finish/EmojiParty")});
        }
        registry.Register<TestChallengeEntity>("TestChallengeEntity");
        container.InstallSignalBus();
        // Bound by address to the scene's own members, so what a challenge does to the haptics or
        // profile can be read from the fields below.
        container.Bind<Platform::TweenSystem>().FromInstance(&tweens);
        container.Bind<Platform::Random>().FromInstance(&app.GetRandom());
        container.Bind<IHyperCasualPreferencesManager>().FromInstance(&profile);
        container.Bind<IVibrationManager>().FromInstance(&haptics);
        container.Bind<Platform::TemplateInstantiator>().FromInstance(&templates);
        container.Bind<Platform::PrefabInstantiator>().FromInstance(&prefabs);
        container.Bind<std::vector<Platform::AssetRef>>().WithId("TokenPrefabs").FromInstance(&tokenPrefabs);
        container.Bind<Platform::AssetRef>().WithId("TokenGroupPrefab").FromInstance(&tokenGroupPrefab);
        container.Bind<LevelEmojis>().WithId("EmojiPrefabs").FromInstance(&emojis);
        container.Start();
        bus = &container.Resolve<Platform::SignalBus>();
        // The bus is resolved from the started container, and the lens signals are declared ahead
        // of the subscriptions to them.
        bus->DeclareSignal<TokenTriggeredSignal>();
        bus->DeclareSignal<TokenGroupTriggeredSignal>();
        bus->DeclareSignal<ObstacleTriggeredSignal>();
        bus->DeclareSignal<LensTriggeredByTokenSignal>();
        bus->DeclareSignal<LensTriggeredByPlayerSignal>();
        // The handlers capture this, so the scene has to stay where it was built; a copy or move
        // would leave them writing to the old object.
        bus->Subscribe<LensTriggeredByTokenSignal>(
            [this](const LensTriggeredByTokenSignal& s) { tokenBets.push_back(s); });
        bus->Subscribe<LensTriggeredByPlayerSignal>(
            [this](const LensTriggeredByPlayerSignal& s) { playerArrivals.push_back(s); });
    }
    // The body runs before any member is destroyed, so the container lets go while everything
    // bound to it still exists.
    ~ChallengeScene() { container.Dispose(); }

    using LevelEmojis = Utils::SerializableDictionary<ChallengeResultType, std::vector<Platform::AssetRef>>;

    Platform::Scene& ActiveScene() { return app.Scenes().ActiveScene(); }

    template <typename T = TestChallengeEntity>
    T& Challenge(const std::string& path = "Challenges/Betting") {
        Platform::GameObject& go = prefabs.Instantiate(path, ActiveScene());
        T* challenge = go.GetComponent<T>();
        if (!challenge) throw std::logic_error(path + " has no challenge of the asked type");
        return *challenge;
    }

    // The lenses of `challenge`, in discovery order.
    static std::vector<LensEntity*> Lenses(BaseChallengeEntity& challenge) {
        std::vector<LensEntity*> lenses;
        challenge.GetComponentsInChildren(lenses);
        return lenses;
    }

    Platform::GameObject& Find(BaseChallengeEntity& challenge, const std::string& path) {
        Platform::Transform* t = &challenge.GetTransform();
        size_t from = 0;
        // The <= lets the last segment through and then ends the loop: "A/B" has size 3, reads A
        // at 0 and B at 2, then from becomes 4. An empty path or a trailing slash asks for a child
        // with an empty name.
        while (from <= path.size()) {
            const size_t slash = std::min(path.find('/', from), path.size());
            const std::string name = path.substr(from, slash - from);
            Platform::Transform* next = nullptr;
            // Only direct children are compared, and with no break the last of several children
            // with the same name wins.
            for (int i = 0; i < t->ChildCount(); ++i)
                if (t->GetChild(i).GetGameObject().Name() == name) next = &t->GetChild(i);
            if (!next) throw std::runtime_error("no child " + path);
            t = next;
            from = slash + 1;
        }
        return t->GetGameObject();
    }

    void RunFor(double seconds) {
        // Rounds to the nearest frame: 0.05 s is 3.2 frames and runs 3, 1/16 s runs 4, and less
        // than half a frame runs none.
        const int frames = static_cast<int>(seconds / Frame + 0.5);
        for (int i = 0; i < frames; ++i) app.Frame(Frame);
    }

    // Members are built in this order and destroyed in reverse. The application comes first
    // because the systems below take it; registry and assets come before templates, and container
    // and templates before prefabs.
    Platform::Application app;
    Platform::TweenSystem tweens{app};
    Platform::PhysicsWorld physics{app};
    Platform::AnimatorDriver animators{app};
    Platform::ComponentRegistry registry;
    Platform::AssetDatabase assets;
    Platform::TemplateInstantiator templates;
    Platform::Container container;
    Platform::PrefabInstantiator prefabs{container, templates};
    StubProfile profile;
    RecordingHaptics haptics;
    std::vector<Platform::AssetRef> tokenPrefabs{Platform::AssetRef("Runner/Chip")};
    Platform::AssetRef tokenGroupPrefab{"Runner/ChipGroup"};
    LevelEmojis emojis;
    Platform::SignalBus* bus = nullptr;
    // Copies of the signals in firing order; they pile up for the scene's whole life unless the
    // test clears them.
    std::vector<LensTriggeredByTokenSignal> tokenBets;
    std::vector<LensTriggeredByPlayerSignal> playerArrivals;
};

}  // namespace Velmora::Game::ChallengeTests
