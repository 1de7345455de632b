/*
 * Builds a playable level around one contest and steps it frame by frame. The constructor
 * registers components, binds services, starts the container, declares the lens signals and then
 * creates the runner and camera, in that order, since each step uses the one before. A test then
 * creates a contest with Contest, places bets and runs frames until the contest's record says
 * finished. The contests load from the game's assets, while the runner and camera load from JSON
 * written to a temporary folder; both paths share one registry and one container. Contest does not
 * pass the host on, so that is left to the caller.
 */
#pragma once
// The contests as a level holds them: the game's own compositions from assets/, every
// service a challenge asks for (profile, haptics, the token, token group and emoji
// tables), a runner and a camera rig of the test's own (the runner's animator logs its
// punch and idle poses), and a host that hands them to the challenge as the level
// controller does.
#include "contest_scene.h"

#include "game/challenges/base_challenge_entity.h"
#include "game/challenges/ichallenge_host.h"
#include "game/challenges/lens_entity.h"
#include "game/flow/game_components.h"
#include "game/runner/player_entity.h"
#include "game/runner/virtual_camera_entity.h"
#include "platform/assets/asset_ref.h"
#include "platform/camera/follow_rig.h"
#include "platform/di/signal_bus.h"
#include "tests/game/challenges/challenge_scene.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace Velmora::Game::ContestTests {

// Holds plain pointers to scene objects and owns neither. Both stay null until
// BuildRunnerAndCamera fills them, and the camera target is null throughout.
class ContestHost final : public IChallengeHost {
public:
    PlayerEntity* player = nullptr;
    VirtualCameraEntity* camera = nullptr;
    PlayerEntity* ChallengePlayer() const override { return player; }
    CameraTargetEntity* ChallengeCameraTarget() const override { return nullptr; }
    VirtualCameraEntity* ChallengeVirtualCamera() const override { return camera; }
};

class ContestLevel {
public:
    // 1/64 is exact in binary, so adding it up frame after frame brings no rounding error: 64
    // steps make exactly one second.
    static constexpr double Frame = 1.0 / 64.0;
    // Matches the _followOffset written into the camera template below; change the two together.
    static inline const Platform::Vector3 OriginalOffset{0, 9, -9.5f};
    static constexpr float RunnerX = 1.5f;

    explicit ContestLevel(uint64_t seed = 20261225)
        : app(seed), assets(VELMORA_ASSET_ROOT), templates(assets, registry), local(folder.Path()),
          localTemplates(local, registry) {
        RegisterGameComponents(registry);
        registry.Register<EntryLog>("EntryLog");
        emojis.Add(ChallengeResultType::Happy, {Platform::AssetRef("Effects/Emoji_Grin")});
        emojis.Add(ChallengeResultType::Normal, {Platform::AssetRef("Effects/Emoji_Smile")});
        emojis.Add(ChallengeResultType::Sad, {Platform::AssetRef("Effects/Emoji_Tear")});
        emojis.Add(ChallengeResultType::Lucky, {Platform::AssetRef("Effects/Emoji_Clover")});
        container.InstallSignalBus();
        container.Bind<Platform::TweenSystem>().FromInstance(&tweens);
        container.Bind<Platform::Random>().FromInstance(&app.GetRandom());
        container.Bind<Platform::Clock>().FromInstance(&app.GetClock());
        container.Bind<IHyperCasualPreferencesManager>().FromInstance(&profile);
        container.Bind<IVibrationManager>().FromInstance(&haptics);
        container.Bind<Platform::TemplateInstantiator>().FromInstance(&templates);
        container.Bind<Platform::PrefabInstantiator>().FromInstance(&prefabs);
        container.Bind<std::vector<Platform::AssetRef>>().WithId("TokenPrefabs").FromInstance(&tokenPrefabs);
        container.Bind<Platform::AssetRef>().WithId("TokenGroupPrefab").FromInstance(&tokenGroupPrefab);
        container.Bind<ChallengeTests::ChallengeScene::LevelEmojis>().WithId("EmojiPrefabs").FromInstance(&emojis);
        container.Start();
        // The bus is resolved from the container, so the signals can be declared only once the
        // container has started.
        Platform::SignalBus& bus = container.Resolve<Platform::SignalBus>();
        bus.DeclareSignal<LensTriggeredByTokenSignal>();
        bus.DeclareSignal<LensTriggeredByPlayerSignal>();
        BuildRunnerAndCamera();
    }
    // Runs before any member is destroyed. The profile, haptics and emoji table are declared after
    // the container and so die before it; disposing here means they still exist while the
    // container lets go.
    ~ContestLevel() { container.Dispose(); }

    // One of the game's contest compositions, its lenses at z = 20.
    template <typename T>
    T& Contest(const std::string& path) {
        Platform::GameObject& go = prefabs.Instantiate(path, app.Scenes().ActiveScene());
        go.GetTransform().SetPosition({0, 0, 20});
        T* contest = go.GetComponent<T>();
        if (!contest) throw std::logic_error(path + " has no contest of the asked type");
        return *contest;
    }

    // `tokens` bets on the lens of `index`, as chain tokens would place them.
    static void Bet(BaseChallengeEntity& contest, int index, int tokens) {
        // An index with no entry places no bet. Where it matches, all the tokens go one by one to
        // the first lens of the list, which must not be empty.
        for (const auto& [i, lenses] : contest.LensEntitiesByLensIndex())
            if (i == index)
                for (int n = 0; n < tokens; ++n) contest.IncreaseBet(*lenses.front().Get(), nullptr);
    }

    // Runs frames until the contest has settled; returns the seconds it took (-1: never).
    double RunUntilFinished(const BaseChallengeEntity& contest, double limit = 20) {
        // The record is checked before each frame, so a contest that is already finished returns 0
        // and runs no frame. The default limit gives 1281 checks, from t = 0 to t = 20 inclusive.
        for (double t = 0; t <= limit; t += Frame) {
            if (contest.Record().finished) return t;
            app.Frame(Frame);
        }
        return -1;
    }
    float Now() { return app.GetClock().Time(); }
    void RunFor(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame: 0.12 s is 7.68 frames and runs 8, 0.1 s is
        // 6.4 frames and runs 6.
        const int frames = static_cast<int>(seconds / Frame + 0.5);
        for (int i = 0; i < frames; ++i) app.Frame(Frame);
    }
    // The prize groups laid out under the contest's prize holder.
    static int PrizeGroups(BaseChallengeEntity& contest) {
        Platform::Transform* holder = contest.GetTransform().Find("PrizeHolder");
        // -1 means there is no holder at all, 0 a holder with nothing laid out.
        return holder ? holder->ChildCount() : -1;
    }

    // Members are built in the order they stand here and destroyed in reverse. The folder comes
    // before the database that reads it, and the application before the systems attached to it.
    Testing::TempFolder folder;
    Platform::Application app;
    Platform::TweenSystem tweens{app};
    Platform::PhysicsWorld physics{app};
    Platform::AnimatorDriver animators{app};
    Platform::ComponentRegistry registry;
    Platform::AssetDatabase assets;
    Platform::TemplateInstantiator templates;
    Platform::AssetDatabase local;
    Platform::TemplateInstantiator localTemplates;
    Platform::Container container;
    Platform::PrefabInstantiator prefabs{container, templates};
    RunnerTests::StubProfile profile;
    ChallengeTests::RecordingHaptics haptics;
    std::vector<Platform::AssetRef> tokenPrefabs{Platform::AssetRef("Runner/Token_Blue")};
    Platform::AssetRef tokenGroupPrefab{"Runner/TokenGroup"};
    ChallengeTests::ChallengeScene::LevelEmojis emojis;
    ContestHost host;
    EntryLog* runnerPoses = nullptr;

private:
    void BuildRunnerAndCamera() {
        const Json runner = {
            {"name", "Runner"},
            {"layer", 7},
            {"components", Json::array({{{"type", "Rigidbody"}, {"_useGravity", false}},
                                        {{"type", "CapsuleCollider"}},
                                        {{"type", "PlayerEntity"}, {"_speed", 12}, {"_playerTokensTransform", "Tokens"}},
                                        {{"type", "Animator"}, {"_controller", TriggerController({"Punch", "Idle"})}},
                                        {{"type", "EntryLog"}}})},
            {"children", Json::array({{{"name", "Tokens"}}})}};
        const Json camera = {{"name", "VirtualCamera"},
                             {"components", Json::array({{{"type", "FollowRig"}, {"_followOffset", {0, 9, -9.5}}},
                                                         {{"type", "VirtualCameraEntity"}}})}};
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before Instantiate reads it.
        std::ofstream(folder.Path() / "Runner.json") << runner.dump();
        std::ofstream(folder.Path() / "Camera.json") << camera.dump();
        // This instantiator hides the member database of the same name; localTemplates still reads
        // from that database.
        Platform::PrefabInstantiator local(container, localTemplates);
        Platform::GameObject& r = local.Instantiate("Runner", app.Scenes().ActiveScene());
        r.GetTransform().SetPosition({RunnerX, 0, 0});
        host.player = r.GetComponent<PlayerEntity>();
        // Heads the runner towards positive z, where Contest places its compositions.
        host.player->SetMovementDirection({0, 0, 1});
        runnerPoses = r.GetComponent<EntryLog>();
        host.camera = local.Instantiate("Camera", app.Scenes().ActiveScene()).GetComponent<VirtualCameraEntity>();
    }
};

}  // namespace Velmora::Game::ContestTests
