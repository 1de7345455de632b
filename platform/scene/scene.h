#pragma once
// A loaded scene: a name and the root objects it owns.
#include <memory>
#include <string>
#include <vector>

namespace Velmora::Platform {

class GameObject;
class SceneSystem;

class Scene {
public:
    Scene(SceneSystem& system, std::string name, int handle);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    int Handle() const { return _handle; }
    bool IsLoaded() const { return _loaded; }
    SceneSystem& System() const { return _system; }

    int RootCount() const { return static_cast<int>(_roots.size()); }
    GameObject& GetRoot(int index) const { return *_roots.at(static_cast<size_t>(index)); }
    std::vector<GameObject*> GetRootGameObjects() const;
    // The first root with this name, or nullptr.
    GameObject* FindRoot(std::string_view name) const;

private:
    friend class GameObject;
    friend class SceneSystem;
    friend class Transform;

    SceneSystem& _system;
    std::string _name;
    int _handle;
    bool _loaded = true;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

}  // namespace Velmora::Platform
