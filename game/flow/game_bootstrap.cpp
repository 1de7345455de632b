#include "game/flow/game_bootstrap.h"

#include "game/audio/audio_manager.h"
#include "game/config/remote_config_manager.h"
#include "game/shared/layer_names.h"
#include "game/shared/scene_names.h"
#include "game/flow/game_components.h"
#include "game/ui/localization_installer.h"
#include "game/profile/preferences_manager.h"
#include "game/telemetry/firebase_service_loaded_signal.h"
#include "game/telemetry/ilog_manager.h"
#include "game/telemetry/ilog_manager_extension.h"

#include <iostream>

namespace Velmora::Game {

namespace {
// The cap bounds only the held lines: the 201st is not kept for the log managers, though it is
// still printed unless the run is headless.
constexpr size_t MaxEarlyLogLines = 200;
}

// Members are built in the order the header declares them, and each may use only those declared
// above it. The initializers read _options and not the parameter, which has been moved from by
// then.
GameBootstrap::GameBootstrap(Options options)
    : _options(std::move(options)),
      _app(_options.launch.seed),
      _tweens(_app),
      _scheduler(_app),
      _physics(_app),
      _animators(_app),
      _particles(_app),
      _screen(_options.screenWidth, _options.screenHeight, _options.screenDpi),
      _input(_app, _screen),
      _hitTester(_app.Scenes(), _screen),
      _assets(_options.launch.assetRoot),
      _templates(_assets, _registry),
      _store(_options.launch.dataDir / ProfileFileName),
      _publisher(_options.publisher, _app.Scenes(), _scheduler, _app.GetClock(), _options.launch.dataDir),
      _social(_options.social, _scheduler, _app.GetClock(), _options.launch.dataDir),
      _attribution(_app.GetClock(), _options.launch.dataDir),
      _crashReporter(_options.crashReporter, _app.GetMainThreadQueue(), _app.GetClock(), _options.launch.dataDir),
      _adSdk(_scheduler, _options.ads),
      _remoteValues(std::make_unique<Platform::FileRemoteConfigStore>(
          _options.launch.remoteConfigFile, [this](const std::string& line) { LogLine(line); })),
      _project(ProjectInstaller::Load(_assets)) {
    // The callback keeps this, which stays valid because the class can be neither copied nor
    // moved.
    _input.SetGuiHitTest([this](Platform::Vector2 p) { return _hitTester.IsOverUi(p); });
    // Nothing is drawn headless: figures' limbs need not move.
    _animators.SetPosesDrawn(!_options.launch.headless);
    // _templates already holds the registry, which was empty until now. It must be filled before
    // Boot loads the first scene.
    RegisterGameComponents(_registry);
    // The id is checked against the game scene before the preview is made. BindEngine binds a
    // LevelPreview only when one is set, so a normal start has none in the container.
    if (_options.previewLevelId) {
        LevelPreview::Check(_assets, GameScenePath, *_options.previewLevelId);
        _levelPreview.emplace(*_options.previewLevelId);
    }
}

GameBootstrap::~GameBootstrap() {
    // Each scene goes in its own order (its dispose calls, its objects, its instances).
    // Then the same for the application: its dispose calls, the keep-alive scene's
    // objects (the facilities still registered), its instances, and last the facilities
    // and stand-ins themselves, as members.
    Platform::SceneSystem& scenes = _app.Scenes();
    for (Platform::Scene* scene : scenes.LoadedScenes())
        if (scene != &scenes.KeepAliveScene()) scenes.UnloadScene(*scene);
    // Failures go straight to std::cerr: LogLine would look for log managers in the very container
    // that is being disposed.
    for (const std::string& failure : _root.RunDisposeCalls()) std::cerr << failure << "\n";
    _app.Shutdown();
    // The contexts were built on _root, so they are released before its instances. Without a Boot
    // the pointer is null and this does nothing.
    _contexts.reset();
    _root.DeleteInstances();
}

// Binds the address of each member, so Boot must have created _prefabs and _contexts first or null
// pointers would be bound. _root is declared after the engine members and is therefore destroyed
// before them.
void GameBootstrap::BindEngine() {
    using namespace Platform;
    _root.Bind<Application>().FromInstance(&_app);
    _root.Bind<Clock>().FromInstance(&_app.GetClock());
    _root.Bind<Random>().FromInstance(&_app.GetRandom());
    _root.Bind<MainThreadQueue>().FromInstance(&_app.GetMainThreadQueue());
    _root.Bind<SceneSystem>().FromInstance(&_app.Scenes());
    _root.Bind<TweenSystem>().FromInstance(&_tweens);
    _root.Bind<RealTimeScheduler>().FromInstance(&_scheduler);
    _root.Bind<PhysicsWorld>().FromInstance(&_physics);
    // Free chips never meet each other: no chip, gate, lens or obstacle does anything when a
    // free chip touches a free chip, and the chips lying piled by the slot machine touch their
    // neighbours at every step (after the finish they were most of the trigger pass's work).
    _physics.IgnoreLayerCollision(LayerNames::TOKEN_FREE_INT, LayerNames::TOKEN_FREE_INT);
    _root.Bind<Screen>().FromInstance(&_screen);
    _root.Bind<FingerInput>().FromInstance(&_input);
    _root.Bind<UiHitTester>().FromInstance(&_hitTester);
    _root.Bind<AssetDatabase>().FromInstance(&_assets);
    _root.Bind<ComponentRegistry>().FromInstance(&_registry);
    _root.Bind<TemplateInstantiator>().FromInstance(&_templates);
    _root.Bind<PrefabInstantiator>().FromInstance(_prefabs.get());
    _root.Bind<SceneContexts>().FromInstance(_contexts.get());
    _root.Bind<LaunchOptions>().FromInstance(&_options.launch);
    _root.Bind<KeyValueStore>().FromInstance(&_store);
    _root.BindInterfacesAndSelfTo<StandInPublisherSdk, IPublisherSdk>().FromInstance(&_publisher);
    _root.BindInterfacesAndSelfTo<StandInSocialSdk, ISocialSdk>().FromInstance(&_social);
    _root.BindInterfacesAndSelfTo<StandInAttributionSdk, IAttributionSdk>().FromInstance(&_attribution);
    _root.BindInterfacesAndSelfTo<StandInCrashReporter, ICrashReporter>().FromInstance(&_crashReporter);
    _root.BindInterfacesAndSelfTo<StandInAdSdk, IAdSdk>().FromInstance(&_adSdk);
    _root.BindInterfacesAndSelfTo<HapticsStandIn, IHaptics>().FromInstance(&_haptics);
    _root.BindInterfacesAndSelfTo<StoreReviewStandIn, IStoreReview>().FromInstance(&_storeReview);
    // Audio() falls back to the silent device, so there is an audio device to bind even when the
    // options give none.
    _root.Bind<IAudioDevice>().FromInstance(&Audio());
    _root.BindInterfacesAndSelfTo<FileRemoteConfigStore, IRemoteConfigStore>().FromInstance(_remoteValues.get());
    if (_levelPreview) _root.Bind<Game::LevelPreview>().FromInstance(&*_levelPreview);
}

void GameBootstrap::Boot() {
    if (_booted) throw std::logic_error("The game is already booted");
    // Set before the work starts, so a Boot that throws half-way cannot be run a second time on
    // the same object.
    _booted = true;
    _prefabs = std::make_unique<Platform::PrefabInstantiator>(_root, _templates);
    _contexts = std::make_unique<Platform::SceneContexts>(_app, _root, _templates);
    BindEngine();
    _project.InstallBindings(_root);
    LocalizationInstaller::InstallBindings(_root);  // the screens' texts
    _root.Start();

    // Diagnostics of the services go to the log providers from now on; what was said
    // before the crash reporter is ready waits for it.
    const auto sink = [this](const std::string& line) { LogLine(line); };
    _root.Resolve<PreferencesManager>().SetLogSink(sink);
    _root.Resolve<RemoteConfigManager>().SetLogSink(sink);
    _root.Resolve<AudioManager>().SetLogSink(sink);
    // LogLine queues until some manager is ready. This signal is what sends the queue through it
    // again.
    _root.Resolve<Platform::SignalBus>().Subscribe<FirebaseServiceLoadedSignal>(
        [this](const FirebaseServiceLoadedSignal&) { FlushEarlyLogLines(); });

    _contexts->Register(SceneNames::QUILLON_INTRO, IntroScenePath);
    _contexts->Register(SceneNames::GAME, GameScenePath);
    _publisher.Launch();
    _contexts->LoadNow(SceneNames::QUILLON_INTRO, Platform::LoadSceneMode::Single);
}

Platform::Container* GameBootstrap::ActiveSceneContainer() {
    return _contexts ? _contexts->ContainerOf(_app.Scenes().ActiveScene()) : nullptr;
}

// One ready manager is enough for the line to be handed on with the whole list of managers. Before
// the container has started, or while none is ready, the line is queued instead.
void GameBootstrap::LogLine(const std::string& line) {
    if (_booted && _root.IsStarted()) {
        const auto managers = _root.ResolveAll<ILogManager>();
        for (ILogManager* m : managers)
            if (m->IsServiceReady()) {
                ILogManagerExtension::Log(managers, line);
                return;
            }
    }
    if (_earlyLogLines.size() < MaxEarlyLogLines) _earlyLogLines.push_back(line);
    if (!_options.launch.headless) std::cerr << line << "\n";
}

void GameBootstrap::FlushEarlyLogLines() {
    // The queue is moved out first because LogLine may push a line back while still no manager is
    // ready. Three held lines then return to the queue in the same order, without the loop walking
    // a vector that grows under it.
    auto lines = std::move(_earlyLogLines);
    _earlyLogLines.clear();
    for (const std::string& line : lines) LogLine(line);
}

}  // namespace Velmora::Game
