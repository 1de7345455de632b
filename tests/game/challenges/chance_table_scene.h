#pragma once
// A scene for the casino-table challenges: an application with physics and tweens, the
// game's real assets and components, and a container with what challenges inject (profile,
// haptics, the real token, token group and emoji tables, the signal bus). A host stands in
// for the level controller, with the test fixtures' runner when a test wants one. One
// instance is one seeded run.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/challenges/base_challenge_entity.h"
#include "game/flow/game_components.h"
#include "game/shared/game_scene_signals.h"
#include "platform/app/application.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/template_instantiator.h"
#include "platform/di/container.h"
#include "platform/di/prefab_instantiator.h"
#include "platform/di/signal_bus.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_system.h"
#include "tests/game/challenges/challenge_scene.h"
#include "tests/game/runner/runner_scene.h"

namespace Velmora::Game::ChanceTableTests {

using ChallengeTests::RecordingHaptics;
using ChallengeTests::RecordingHost;
using RunnerTests::StubProfile;

struct ChanceTableScene {
    using LevelEmojis = Utils::SerializableDictionary<ChallengeResultType, std::vector<Platform::AssetRef>>;
    static constexpr double Frame = 1.0 / 64.0;  // exact in binary

    explicit ChanceTableScene(uint64_t seed = 1) : app(seed) {
        RegisterGameComponents(registry);
        for (const char* t : {"Runner/Token_Red", "Runner/Token_Blue", "Runner/Token_Green"})
            tokenPrefabs.emplace_back(t);
        emojis.Add(ChallengeResultType::Happy, {Platform::AssetRef("Effects/Emoji_Grin"), Platform::AssetRef("Effects/Emoji_Party")});
        emojis.Add(ChallengeResultType::Normal, {Platform::AssetRef("Effects/Emoji_Smile")});
        emojis.Add(ChallengeResultType::Sad, {Platform::AssetRef("Effects/Emoji_Frown")});
        emojis.Add(ChallengeResultType::Lucky, {Platform::AssetRef("Effects/Emoji_Clover")});
        container.InstallSignalBus();
        container.Bind<Platform::Random>().FromInstance(&app.GetRandom());
        container.Bind<Platform::TweenSystem>().FromInstance(&tweens);
        container.Bind<Platform::PrefabInstantiator>().FromInstance(&prefabs);
        container.Bind<Platform::TemplateInstantiator>().FromInstance(&templates);
        container.Bind<IHyperCasualPreferencesManager>().FromInstance(&profile);
        container.Bind<IVibrationManager>().FromInstance(&haptics);
        container.Bind<std::vector<Platform::AssetRef>>().WithId("TokenPrefabs").FromInstance(&tokenPrefabs);
        container.Bind<Platform::AssetRef>().WithId("TokenGroupPrefab").FromInstance(&tokenGroupPrefab);
        container.Bind<LevelEmojis>().WithId("EmojiPrefabs").FromInstance(&emojis);
        container.Start();
        Platform::SignalBus& bus = container.Resolve<Platform::SignalBus>();
        bus.DeclareSignal<TokenTriggeredSignal>();
        bus.DeclareSignal<TokenGroupTriggeredSignal>();
        bus.DeclareSignal<LensTriggeredByTokenSignal>();
        bus.DeclareSignal<LensTriggeredByPlayerSignal>();
    }
    ~ChanceTableScene() { container.Dispose(); }

    Platform::GameObject& Place(const std::string& templatePath) {
        return prefabs.Instantiate(templatePath, app.Scenes().ActiveScene());
    }

    template <typename T>
    T& Challenge(const std::string& templatePath) {
        T* challenge = Place(templatePath).GetComponent<T>();
        if (!challenge) throw std::logic_error(templatePath + " has no challenge of the asked type");
        return *challenge;
    }

    // The test fixtures' runner, standing at the origin without gravity, handed to the host.
    PlayerEntity& Runner() {
        Platform::PrefabInstantiator fixturePrefabs(container, fixtureTemplates);
        Platform::GameObject& go = fixturePrefabs.Instantiate("Runner/Runner", app.Scenes().ActiveScene());
        go.GetComponent<Platform::Rigidbody>()->SetUseGravity(false);
        host.player = go.GetComponent<PlayerEntity>();
        return *host.player;
    }

    // `tokens` bets on every lens of `index`, as tokens in the lens would place them.
    static void Bet(BaseChallengeEntity& challenge, int32_t index, int tokens) {
        for (const auto& [lensIndex, lenses] : challenge.LensEntitiesByLensIndex())
            if (lensIndex == index)
                for (int i = 0; i < tokens; ++i) challenge.IncreaseBet(*lenses.front(), nullptr);
    }

    static Platform::Transform& Child(Platform::Transform& root, const std::string& path) {
        Platform::Transform* t = root.Find(path);
        if (!t) throw std::runtime_error("no child '" + path + "' under '" + root.GetGameObject().Name() + "'");
        return *t;
    }

    // Tokens laid out as prize groups under the challenge's prize holder.
    static int PrizeGroups(BaseChallengeEntity& challenge) { return challenge.PrizeHolderTransform()->ChildCount(); }

    // Frames of 1/64 s until `seconds` more have passed.
    void RunFor(double seconds) {
        const int frames = static_cast<int>(seconds / Frame + 0.5);
        for (int i = 0; i < frames; ++i) {
            app.Frame(Frame);
            now += Frame;
        }
    }
    // Frames until `done` holds or `limit` more seconds have passed; the seconds it took.
    template <typename Done>
    double RunUntil(Done done, double limit) {
        const double start = now;
        while (!done() && now - start < limit) {
            app.Frame(Frame);
            now += Frame;
        }
        return now - start;
    }

    Platform::Application app;
    Platform::PhysicsWorld world{app};
    Platform::TweenSystem tweens{app};
    Platform::ComponentRegistry registry;
    Platform::AssetDatabase assets{VELMORA_ASSET_ROOT};
    Platform::TemplateInstantiator templates{assets, registry};
    Platform::AssetDatabase fixtureAssets{VELMORA_TEST_FIXTURES "/assets"};
    Platform::TemplateInstantiator fixtureTemplates{fixtureAssets, registry};
    Platform::Container container;
    Platform::PrefabInstantiator prefabs{container, templates};
    StubProfile profile;
    RecordingHaptics haptics;
    RecordingHost host;
    std::vector<Platform::AssetRef> tokenPrefabs;
    Platform::AssetRef tokenGroupPrefab{"Runner/TokenGroup"};
    LevelEmojis emojis;
    double now = 0;
};

}  // namespace Velmora::Game::ChanceTableTests
