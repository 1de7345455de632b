#pragma once
// Game-object conveniences over the scene graph.
#include "platform/scene/game_object.h"

#include <string>

namespace Velmora::Utils {

class SceneObjectHelper {
public:
    SceneObjectHelper() = delete;

    // Size of the bounding box of the object's mesh in the mesh's own units (the
    // object's scale not applied); zero when it has no mesh.
    static Platform::Vector3 GetMeshSize(const Platform::GameObject& object);
    static Platform::GameObject& GetOrCreateChildObject(Platform::GameObject& object, const std::string& name);

    template <typename T>
    static T& AddComponentIfNotExist(Platform::GameObject& object) {
        if (T* existing = object.GetComponent<T>()) return *existing;
        return object.AddComponent<T>();
    }
};

}  // namespace Velmora::Utils
