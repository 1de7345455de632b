/*
 * Answers scene object queries by delegating to the mesh renderer and to TransformHelper.
 */
#include "utils/scene_object_helper.h"

#include "platform/scene/mesh_renderer.h"
#include "utils/transform_helper.h"

namespace Velmora::Utils {

// An object without a MeshRenderer reports a zero size, so check before dividing by the result.
Platform::Vector3 SceneObjectHelper::GetMeshSize(const Platform::GameObject& object) {
    const auto* mesh = object.GetComponent<Platform::MeshRenderer>();
    return mesh ? mesh->MeshSize() : Platform::Vector3{0, 0, 0};
}

Platform::GameObject& SceneObjectHelper::GetOrCreateChildObject(Platform::GameObject& object, const std::string& name) {
    return TransformHelper::GetOrCreateChildrenTransform(object.GetTransform(), name).GetGameObject();
}

}  // namespace Velmora::Utils
