/*
 * Gives each registered scene its own child of the root container and ties that container's life
 * to the scene's. Loading runs Build, which binds, injects, wakes the scene and then starts the
 * container. The frame stages tick the root first, then the scene containers in the order they
 * were built. Unloading takes two events: the first runs the dispose calls, the second deletes the
 * instances.
 */
#include "platform/di/scene_contexts.h"

#include "platform/di/scene_installer.h"
#include "platform/scene/scene_system.h"

#include <algorithm>
#include <iostream>

namespace Velmora::Platform {

SceneContexts::SceneContexts(Application& app, Container& root, TemplateInstantiator& templates)
    : _app(app), _root(root), _templates(templates) {
    _unloadingHook = app.Scenes().SceneUnloading.Add([this](Scene& s) { DisposeContext(s); });
    _unloadedHook = app.Scenes().SceneUnloaded.Add([this](Scene& s) { DropContext(s); });
    _fixedHook = app.Stage(FrameStage::FixedServices).Add([this] {
        _root.FixedTick();
        // Indexed because a tick that builds a scene appends to _contexts, which could invalidate
        // iterators; the new container is then ticked in the same pass.
        for (size_t i = 0; i < _contexts.size(); ++i) _contexts[i].container->FixedTick();
    });
    _updateHook = app.Stage(FrameStage::Update).Add([this] {
        _root.Tick();
        for (size_t i = 0; i < _contexts.size(); ++i) _contexts[i].container->Tick();
    });
}

SceneContexts::~SceneContexts() {
    // Scenes still loaded end in the unload order (no unload events: the game is ending):
    // dispose calls, then the scene's objects, then the container with its instances.
    while (!_contexts.empty()) {
        Scene& scene = *_contexts.back().scene;
        DisposeContext(scene);
        while (scene.RootCount() > 0) Object::DestroyImmediate(&scene.GetRoot(scene.RootCount() - 1));
        DropContext(scene);
    }
    _app.Scenes().SceneUnloading.Remove(_unloadingHook);
    _app.Scenes().SceneUnloaded.Remove(_unloadedHook);
    _app.Stage(FrameStage::FixedServices).Remove(_fixedHook);
    _app.Stage(FrameStage::Update).Remove(_updateHook);
}

void SceneContexts::Register(const std::string& sceneName, const std::string& templatePath) {
    _app.Scenes().RegisterScene(sceneName, [this, templatePath](Scene& scene) { Build(templatePath, scene); });
}

void SceneContexts::Load(const std::string& sceneName, LoadSceneMode mode, ExtraBindings extra) {
    _app.Scenes().LoadScene(sceneName, mode);
    _pendingExtra[sceneName] = std::move(extra);
}

void SceneContexts::LoadNow(const std::string& sceneName, LoadSceneMode mode, ExtraBindings extra) {
    // Stored before the load, since Build looks the extras up by scene name while LoadSceneNow
    // runs.
    _pendingExtra[sceneName] = std::move(extra);
    _app.Scenes().LoadSceneNow(sceneName, mode);
}

void SceneContexts::Build(const std::string& templatePath, Scene& scene) {
    ExtraBindings extra;
    if (auto it = _pendingExtra.find(scene.Name()); it != _pendingExtra.end()) {
        extra = std::move(it->second);
        _pendingExtra.erase(it);
    }
    Context context{&scene, _root.CreateChild(), nullptr};
    Container& container = *context.container;
    context.prefabs = std::make_unique<PrefabInstantiator>(container, _templates);
    container.InstallSignalBus();
    container.Bind<PrefabInstantiator>().FromInstance(context.prefabs.get());

    // Built under an inactive holder: nothing wakes before the container can inject it.
    GameObject& holder = GameObject::Create(scene, "SceneLoading");
    holder.SetActive(false);
    GameObject& root = _templates.Instantiate(templatePath, &holder.GetTransform());

    // Runs before the installers because Resolve takes the first matching binding: if extra and an
    // installer both bind a type under one id, extra's wins, while ResolveAll returns both.
    if (extra) extra(container);
    std::vector<SceneInstaller*> installers;
    root.GetComponentsInChildren(installers, true);
    for (SceneInstaller* installer : installers) installer->InstallBindings(container);

    // Listed before injection and waking, so ContainerOf and PrefabsOf already answer for this
    // scene; `container` stays valid because the move only transfers the pointer to it.
    _contexts.push_back(std::move(context));
    _contexts.back().prefabs->InjectGameObject(root);
    root.GetTransform().SetParent(nullptr, false);  // wakes the scene, per its designer flags
    Object::DestroyImmediate(&holder);
    // Comes last, so Initialize finds the scene injected; code run on waking may still meet
    // services that are not initialised.
    container.Start();
}

void SceneContexts::DisposeContext(Scene& scene) {
    auto it = std::find_if(_contexts.begin(), _contexts.end(), [&](const Context& c) { return c.scene == &scene; });
    if (it == _contexts.end()) return;
    for (const std::string& failure : it->container->RunDisposeCalls()) std::cerr << failure << "\n";
}

void SceneContexts::DropContext(Scene& scene) {
    auto it = std::find_if(_contexts.begin(), _contexts.end(), [&](const Context& c) { return c.scene == &scene; });
    if (it == _contexts.end()) return;
    // Taken off the list first, so instance destructors no longer find this scene through
    // ContainerOf. The explicit reset then deletes the instances while prefabs, bound without
    // ownership, still exists; plain member destruction would take prefabs first.
    Context context = std::move(*it);
    _contexts.erase(it);
    context.container.reset();  // its instances, now that the scene's objects are gone
}

// Null until Build lists the context, so also while installers run.
Container* SceneContexts::ContainerOf(const Scene& scene) const {
    for (const auto& c : _contexts)
        if (c.scene == &scene) return c.container.get();
    return nullptr;
}

PrefabInstantiator* SceneContexts::PrefabsOf(const Scene& scene) const {
    for (const auto& c : _contexts)
        if (c.scene == &scene) return c.prefabs.get();
    return nullptr;
}

}  // namespace Velmora::Platform
