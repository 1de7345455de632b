#pragma once
// Everything a front end needs to run the game: the engine, the stand-in SDKs, the
// application container with the composition root installed, and the two scenes.
// The desktop window and the headless runner both start the game through it.
#include "game/flow/project_installer.h"
#include "game/levels/level_preview.h"
#include "platform/animation/animator_driver.h"
#include "platform/particles/particle_driver.h"
#include "platform/app/application.h"
#include "platform/app/launch_options.h"
#include "platform/app/real_time_scheduler.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/template_instantiator.h"
#include "platform/audio/silent_audio_device.h"
#include "platform/camera/screen.h"
#include "platform/di/container.h"
#include "platform/di/prefab_instantiator.h"
#include "platform/di/scene_contexts.h"
#include "platform/input/finger_input.h"
#include "platform/physics/physics_world.h"
#include "platform/sdk/file_remote_config_store.h"
#include "platform/sdk/haptics_stand_in.h"
#include "platform/sdk/stand_in_ad_sdk.h"
#include "platform/sdk/stand_in_attribution_sdk.h"
#include "platform/sdk/stand_in_crash_reporter.h"
#include "platform/sdk/stand_in_publisher_sdk.h"
#include "platform/sdk/stand_in_social_sdk.h"
#include "platform/sdk/store_review_stand_in.h"
#include "platform/storage/key_value_store.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/ui_hit_tester.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Velmora::Game {

class GameBootstrap {
public:
    static constexpr const char* ProfileFileName = "prefs.json";
    static constexpr const char* IntroScenePath = "Scenes/QuillonIntro";
    static constexpr const char* GameScenePath = "Scenes/Game";

    struct Options {
        Platform::LaunchOptions launch;
        Platform::StandInPublisherSdk::Settings publisher;
        Platform::StandInSocialSdk::Settings social;
        Platform::StandInCrashReporter::Settings crashReporter;
        Platform::StandInAdSdkSettings ads;
        int screenWidth = 540;
        int screenHeight = 960;
        float screenDpi = 0;
        // Where the sounds play (the desktop's sound card); nullptr: the silent device.
        // It must outlive the bootstrap.
        Platform::IAudioDevice* audio = nullptr;
        // A designer's preview: every level number plays this level id (see LevelPreview).
        std::optional<int32_t> previewLevelId;
    };

    explicit GameBootstrap(Options options);
    ~GameBootstrap();
    GameBootstrap(const GameBootstrap&) = delete;
    GameBootstrap& operator=(const GameBootstrap&) = delete;

    // Installs and starts the application container, then opens the intro scene.
    void Boot();

    Platform::Application& App() { return _app; }
    Platform::Container& Root() { return _root; }
    Platform::SceneContexts& Scenes() { return *_contexts; }
    Platform::FingerInput& Input() { return _input; }
    Platform::Screen& GetScreen() { return _screen; }
    Platform::StandInAdSdk& AdSdk() { return _adSdk; }
    Platform::StandInPublisherSdk& PublisherSdk() { return _publisher; }
    Platform::HapticsStandIn& Haptics() { return _haptics; }
    Platform::StoreReviewStandIn& StoreReview() { return _storeReview; }
    Platform::IAudioDevice& Audio() { return _options.audio ? *_options.audio : _silentAudio; }
    // The device that keeps what the game asked for when no other device was given.
    Platform::SilentAudioDevice& SilentAudio() { return _silentAudio; }
    Platform::KeyValueStore& ProfileStore() { return _store; }
    const ProjectInstaller& Project() const { return _project; }
    const Options& GetOptions() const { return _options; }
    // The container of the scene on screen, or nullptr before the first scene.
    Platform::Container* ActiveSceneContainer();

private:
    void BindEngine();
    void LogLine(const std::string& line);
    void FlushEarlyLogLines();

    Options _options;
    Platform::Application _app;
    Platform::TweenSystem _tweens;
    Platform::RealTimeScheduler _scheduler;
    Platform::PhysicsWorld _physics;
    Platform::AnimatorDriver _animators;
    Platform::ParticleDriver _particles;
    Platform::Screen _screen;
    Platform::FingerInput _input;
    Platform::UiHitTester _hitTester;
    Platform::AssetDatabase _assets;
    Platform::ComponentRegistry _registry;
    Platform::TemplateInstantiator _templates;
    Platform::KeyValueStore _store;
    Platform::StandInPublisherSdk _publisher;
    Platform::StandInSocialSdk _social;
    Platform::StandInAttributionSdk _attribution;
    Platform::StandInCrashReporter _crashReporter;
    Platform::StandInAdSdk _adSdk;
    Platform::HapticsStandIn _haptics;
    Platform::StoreReviewStandIn _storeReview;
    Platform::SilentAudioDevice _silentAudio;
    std::unique_ptr<Platform::FileRemoteConfigStore> _remoteValues;
    ProjectInstaller _project;
    std::optional<LevelPreview> _levelPreview;
    Platform::Container _root;
    std::unique_ptr<Platform::PrefabInstantiator> _prefabs;
    std::unique_ptr<Platform::SceneContexts> _contexts;
    std::vector<std::string> _earlyLogLines;  // said before any log provider was ready
    bool _booted = false;
};

}  // namespace Velmora::Game
