#include "platform/scene/scene_system.h"

#include <algorithm>
#include <stdexcept>

namespace Velmora::Platform {

// Both scenes exist from the start, so ActiveScene and KeepAliveScene have something to refer to.
// The keep-alive scene takes handle 1 and the untitled one handle 2.
SceneSystem::SceneSystem() {
    _keepAlive = &CreateScene("DontDestroyOnLoad");
    _active = &CreateScene("Untitled");
}

SceneSystem::~SceneSystem() {
    // Tear scenes down through the destroy path so OnDestroy hooks run while the
    // system is still whole; the keep-alive scene goes last.
    for (auto& s : _scenes)
        if (s.get() != _keepAlive) DestroyAllIn(*s);
    DestroyAllIn(*_keepAlive);
    _scenes.clear();
}

void SceneSystem::SetActiveScene(Scene& scene) {
    if (!scene.IsLoaded()) throw std::logic_error("Scene '" + scene.Name() + "' is not loaded");
    _active = &scene;
}

std::vector<Scene*> SceneSystem::LoadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : _scenes)
        if (s->IsLoaded() && s.get() != _keepAlive) out.push_back(s.get());
    if (_keepAlive) out.push_back(_keepAlive);
    return out;
}

Scene* SceneSystem::FindLoadedScene(std::string_view name) const {
    for (const auto& s : _scenes)
        if (s->IsLoaded() && s->Name() == name) return s.get();
    return nullptr;
}

// Scenes are held by pointer, so the returned reference survives later growth of _scenes.
Scene& SceneSystem::CreateScene(std::string name) {
    _scenes.push_back(std::make_unique<Scene>(*this, std::move(name), _nextHandle++));
    NoteHierarchyChange();
    return *_scenes.back();
}

void SceneSystem::RegisterScene(std::string name, SceneBuilder builder) { _builders[std::move(name)] = std::move(builder); }

bool SceneSystem::HasScene(std::string_view name) const { return _builders.find(name) != _builders.end(); }

void SceneSystem::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (!HasScene(name)) throw std::invalid_argument("Scene '" + name + "' is not registered");
    _pendingLoads.emplace_back(name, mode);
}

void SceneSystem::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    auto it = _builders.find(name);
    if (it == _builders.end()) throw std::invalid_argument("Scene '" + name + "' is not registered");
    // Taken before the new scene is created, so single mode does not unload the scene being
    // loaded.
    const std::vector<Scene*> previous = LoadedScenes();
    Scene& scene = CreateScene(name);
    if (mode == LoadSceneMode::Single) {
        _active = &scene;  // so unloading the old active scene needs no stand-in
        for (Scene* s : previous)
            if (s != _keepAlive) UnloadScene(*s);
    }
    SceneBuilder build = it->second;  // a builder may register scenes
    build(scene);
    SceneLoaded.Invoke(scene, mode);
}

void SceneSystem::UnloadScene(Scene& scene) {
    if (&scene == _keepAlive) throw std::logic_error("The keep-alive scene cannot be unloaded");
    if (!scene.IsLoaded()) return;
    SceneUnloading.Invoke(scene);
    DestroyAllIn(scene);
    // Cleared only after the objects are gone, so OnDestroy hooks still see the scene as loaded.
    // The Scene itself stays allocated until EndOfFrame removes it.
    scene._loaded = false;
    NoteHierarchyChange();
    if (_active == &scene) {
        _active = nullptr;
        // There is no break, so the last loaded scene in creation order wins: with A, B and C
        // loaded and A active, unloading A makes C active.
        for (const auto& s : _scenes)
            if (s->IsLoaded() && s.get() != _keepAlive) _active = s.get();
        if (!_active) _active = &CreateScene("Untitled");
    }
    SceneUnloaded.Invoke(scene);
}

void SceneSystem::Shutdown() {
    _pendingLoads.clear();
    for (Scene* s : LoadedScenes())
        if (s != _keepAlive) UnloadScene(*s);
    DestroyAllIn(*_keepAlive);
    _pendingDestroy.clear();
}

// Works from the last root to the first. The list is checked again each time, so a root created by
// an OnDestroy hook is destroyed as well.
void SceneSystem::DestroyAllIn(Scene& scene) {
    while (!scene._roots.empty()) scene._roots.back()->DestroyNow();
}

void SceneSystem::KeepAlive(GameObject& object) {
    // Passing a child moves its whole tree, because only roots are owned by a scene.
    GameObject& root = object.GetTransform().Root().GetGameObject();
    if (&root.GetScene() == _keepAlive) return;
    auto& from = root.GetScene()._roots;
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &root; });
    // Ownership is taken out before the erase, which would otherwise delete the object. No hook
    // runs, as the move changes only the owner and the scene pointers.
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);
    _keepAlive->_roots.push_back(std::move(owned));
    NoteHierarchyChange();
    root.SetSceneRecursive(*_keepAlive);
}

void SceneSystem::Register(Component& c) {
    NoteRunStateChange();
    for (int pass = 0; pass < PassCount; ++pass) {
        PassList& list = _passes[pass];
        c._passIndex[pass] = list.components.size();
        list.components.push_back(&c);
    }
}

void SceneSystem::Unregister(Component& c) {
    for (int pass = 0; pass < PassCount; ++pass) {
        PassList& list = _passes[pass];
        const size_t index = c._passIndex[pass];
        // A component that already left this pass has index SIZE_MAX and fails the range check.
        // Otherwise the slot is nulled, not erased, because a pass may be walking the list.
        if (index < list.components.size() && list.components[index] == &c) {
            list.components[index] = nullptr;
            ++list.holes;
        }
        c._passIndex[pass] = SIZE_MAX;
    }
}

namespace {
// Component::IsActiveAndEnabled, inlined for the passes that ask it of every component.
inline bool Runs(const Component& c, bool enabled, bool destroying) {
    return enabled && !destroying && c.GetGameObject().ActiveInHierarchy();
}
}  // namespace

template <typename Fn>
void SceneSystem::ForEachLive(Pass pass, Fn&& fn) {
    // Components that wake during the pass run from the next one. Every list holds a
    // component until it has started, so Start runs at the first pass that finds the
    // component active, in awake order, whichever hooks it has.
    PassList& list = _passes[pass];
    const size_t count = list.components.size();
    const auto visit = [&](size_t i) {
        Component* c = list.components[i];
        if (!c || !Runs(*c, c->_enabled, c->_destroying)) return;
        if (!c->_started) {
            c->_started = true;
            c->Start();
            if (list.components[i] != c || !Runs(*c, c->_enabled, c->_destroying)) return;
        }
        fn(*c);
        // Still in its slot, so still alive: a hook that does nothing is not called again.
        if (list.components[i] == c && c->_ranEmptyHook) {
            c->_ranEmptyHook = false;
            list.components[i] = nullptr;
            ++list.holes;
            c->_passIndex[pass] = SIZE_MAX;
        }
    };
    if (list.runningFor != _runStateVersion) {
        if (list.running.capacity() < count) list.running.reserve(list.components.capacity());
        list.running.clear();
        for (size_t i = 0; i < count; ++i)
            if (const Component* c = list.components[i]; c && Runs(*c, c->_enabled, c->_destroying)) list.running.push_back(i);
        list.runningFor = _runStateVersion;
    }
    // The slots left out cannot run while nothing changes. Once a hook changes something
    // (enables, activates, adds or moves), the rest of the pass reads every slot, as if
    // none had been left out.
    const uint64_t version = _runStateVersion;
    for (size_t k = 0; k < list.running.size(); ++k) {
        const size_t i = list.running[k];
        visit(i);
        if (_runStateVersion != version) {
            for (size_t j = i + 1; j < count; ++j) visit(j);
            return;
        }
    }
}

void SceneSystem::RunUpdate() {
    ForEachLive(UpdatePass, [](Component& c) { c.Update(); });
}

void SceneSystem::RunLateUpdate() {
    ForEachLive(LateUpdatePass, [](Component& c) { c.LateUpdate(); });
}

void SceneSystem::RunFixedUpdate() {
    ForEachLive(FixedUpdatePass, [](Component& c) { c.FixedUpdate(); });
}

void SceneSystem::CompactLive() {
    for (int pass = 0; pass < PassCount; ++pass) {
        PassList& list = _passes[pass];
        if (list.holes == 0) continue;
        size_t w = 0;
        for (size_t r = 0; r < list.components.size(); ++r) {
            Component* c = list.components[r];
            if (!c) continue;
            list.components[w] = c;
            c->_passIndex[pass] = w;
            ++w;
        }
        list.components.resize(w);
        list.holes = 0;
        NoteRunStateChange();  // the slots moved
    }
}

void SceneSystem::EndOfFrame() {
    // Destroys requested by OnDestroy hooks run in the same pass.
    while (!_pendingDestroy.empty()) {
        // After the swap, new requests land in the other vector, so the batch being walked does
        // not grow and the outer loop picks them up.
        _destroyBatch.swap(_pendingDestroy);
        // An object queued twice, or already destroyed along with its parent, reads empty here and
        // is skipped.
        for (auto& ref : _destroyBatch)
            if (Object* o = ref.Get()) Object::DestroyImmediate(o);
        _destroyBatch.clear();
    }
    CompactLive();
    if (!_pendingLoads.empty()) {
        // Moved out first, so a LoadScene call made by a builder or a load handler waits for the
        // next end of frame.
        auto loads = std::move(_pendingLoads);
        _pendingLoads.clear();
        for (auto& [name, mode] : loads) LoadSceneNow(name, mode);
    }
    // Scenes unloaded earlier are no longer referenced by any event in flight.
    std::erase_if(_scenes, [this](const std::unique_ptr<Scene>& s) {
        return !s->IsLoaded() && s.get() != _active && s.get() != _keepAlive;
    });
}

}  // namespace Velmora::Platform
