#pragma once
// Scenes with containers. Loading a registered scene builds its template inactive, makes
// a child of the application container, lets the caller's extra bindings and then the
// scene's installer components (in tree order) bind into it, injects every object of the
// scene, activates them, and starts the container. Unloading runs in the reverse order:
// the container's dispose calls, then the scene's objects are destroyed (their OnDestroy
// can still use the scene's services), then the container and its instances go. Fixed
// steps and frames tick the application container, then each scene container.
#include "platform/app/application.h"
#include "platform/di/container.h"
#include "platform/di/prefab_instantiator.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Velmora::Platform {

class SceneContexts {
public:
    using ExtraBindings = std::function<void(Container&)>;

    SceneContexts(Application& app, Container& root, TemplateInstantiator& templates);
    ~SceneContexts();
    SceneContexts(const SceneContexts&) = delete;
    SceneContexts& operator=(const SceneContexts&) = delete;

    // Names a scene built from the template at `templatePath`.
    void Register(const std::string& sceneName, const std::string& templatePath);
    // Loads at the end of the frame (LoadNow: at once); `extra` binds into the new
    // scene's container before its installers run.
    void Load(const std::string& sceneName, LoadSceneMode mode, ExtraBindings extra = {});
    void LoadNow(const std::string& sceneName, LoadSceneMode mode, ExtraBindings extra = {});

    Container& Root() const { return _root; }
    // The container of a loaded scene, or nullptr.
    Container* ContainerOf(const Scene& scene) const;
    PrefabInstantiator* PrefabsOf(const Scene& scene) const;

private:
    struct Context {
        Scene* scene;
        std::unique_ptr<Container> container;
        std::unique_ptr<PrefabInstantiator> prefabs;
    };
    void Build(const std::string& templatePath, Scene& scene);
    void DisposeContext(Scene& scene);  // the dispose calls; the context stays until DropContext
    void DropContext(Scene& scene);

    Application& _app;
    Container& _root;
    TemplateInstantiator& _templates;
    std::map<std::string, ExtraBindings, std::less<>> _pendingExtra;
    std::vector<Context> _contexts;
    EventHandle _unloadingHook = 0, _unloadedHook = 0, _fixedHook = 0, _updateHook = 0;
};

}  // namespace Velmora::Platform
