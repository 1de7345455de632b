#pragma once
// Every scene of the running game: the active scene, the keep-alive scene that
// survives single-mode loads, scene loading by name, the per-frame update of
// components, deferred destruction and the whole-world queries.
#include "platform/scene/event.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Velmora::Platform {

class Application;

enum class LoadSceneMode { Single = 0, Additive = 1 };

class SceneSystem {
public:
    using SceneBuilder = std::function<void(Scene&)>;

    SceneSystem();
    ~SceneSystem();
    SceneSystem(const SceneSystem&) = delete;
    SceneSystem& operator=(const SceneSystem&) = delete;

    // Raised after a scene is built; before a scene's objects go (while they can still
    // be used); and after it is unloaded (its objects gone).
    Event<Scene&, LoadSceneMode> SceneLoaded;
    Event<Scene&> SceneUnloading;
    Event<Scene&> SceneUnloaded;

    // The application these scenes run under (none for a bare scene system in tests).
    Application* App() const { return _app; }
    void SetApp(Application* app) { _app = app; }

    Scene& ActiveScene() const { return *_active; }
    void SetActiveScene(Scene& scene);
    Scene& KeepAliveScene() const { return *_keepAlive; }
    std::vector<Scene*> LoadedScenes() const;  // keep-alive scene last
    Scene* FindLoadedScene(std::string_view name) const;

    // An empty scene, loaded at once (no load event): for tests and tools.
    Scene& CreateScene(std::string name);
    // Names a scene that LoadScene can build.
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Loads at the end of the current frame. Single mode first unloads every loaded
    // scene but the keep-alive one. An unknown name is an error at the call.
    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    void LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    void UnloadScene(Scene& scene);  // at once

    // Moves a root object (or the root of the given object) into the keep-alive scene.
    void KeepAlive(GameObject& object);
    // The end of the game: every scene but the keep-alive one is unloaded (with its
    // events), then the keep-alive scene's objects are destroyed.
    void Shutdown();

    // All components of type T on objects of the loaded scenes, in hierarchy order.
    template <typename T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (Scene* s : LoadedScenes())
            for (const auto& root : s->_roots) root->GetComponentsInChildren(out, includeInactive);
    }
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Scene* s : LoadedScenes())
            for (const auto& root : s->_roots)
                if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    // Changes whenever the answer of a find could change: an object or component is added
    // or removed, an object moves in the hierarchy or changes its active-in-hierarchy
    // state, a scene is loaded or unloaded. What a find returned holds while it stays the
    // same, so a per-frame reader can keep its lists and look again only after a change.
    uint64_t HierarchyVersion() const { return _hierarchyVersion; }
    void NoteHierarchyChange() {
        ++_hierarchyVersion;
        ++_runStateVersion;
    }

    // The frame's component passes.
    void RunUpdate();
    void RunLateUpdate();
    void RunFixedUpdate();
    // Deferred destroys, then pending scene loads.
    void EndOfFrame();
    bool HasPendingLoad() const { return !_pendingLoads.empty(); }

private:
    friend class Component;
    friend class GameObject;

    void Register(Component& c);
    void Unregister(Component& c);
    void QueueDestroy(Object& o) { _pendingDestroy.emplace_back(&o); }
    // A component was enabled or disabled: the passes look again at who runs.
    void NoteRunStateChange() { ++_runStateVersion; }
    void DestroyAllIn(Scene& scene);
    // The component passes, each over its own list (Component::_passIndex).
    enum Pass : int { UpdatePass = 0, LateUpdatePass = 1, FixedUpdatePass = 2, PassCount = 3 };
    struct PassList {
        std::vector<Component*> components;  // awoken components, in awake order; null = gone
        size_t holes = 0;
        // The slots of `components` whose component ran when the list was last read, for
        // _runStateVersion == runningFor: most components of a level sit in inactive
        // objects, and a pass walks only these until something is enabled, activated,
        // added or moved.
        std::vector<size_t> running;
        uint64_t runningFor = UINT64_MAX;
    };

    void CompactLive();
    template <typename Fn> void ForEachLive(Pass pass, Fn&& fn);

    std::vector<std::unique_ptr<Scene>> _scenes;
    Application* _app = nullptr;
    Scene* _active = nullptr;
    Scene* _keepAlive = nullptr;
    int _nextHandle = 1;
    std::map<std::string, SceneBuilder, std::less<>> _builders;
    std::vector<std::pair<std::string, LoadSceneMode>> _pendingLoads;
    std::vector<Ref<Object>> _pendingDestroy;
    std::vector<Ref<Object>> _destroyBatch;  // reused, so the end of frame allocates nothing
    // A component leaves a pass's list when it is destroyed, or once that pass has found
    // its hook to be one that does nothing.
    PassList _passes[PassCount];
    uint64_t _hierarchyVersion = 0;
    // Changes whenever a component may have started or stopped running in the passes:
    // every hierarchy change, an enable or disable, a registration, a compaction.
    uint64_t _runStateVersion = 0;
};

}  // namespace Velmora::Platform
