#pragma once
// Scene-node conveniences: clearing a node's children and finding or making named
// children and siblings.
#include "platform/scene/transform.h"

#include <string>

namespace Velmora::Utils {

class TransformHelper {
public:
    TransformHelper() = delete;

    // Destroys every child's object, last child first, at the end of the frame.
    static void DestroyChildrenObjects(Platform::Transform& node);
    static void DestroyImmediateChildrenObjects(Platform::Transform& node);

    // The child at `name` (a slash-separated path reaches deeper), or a new empty
    // object `name` under `node` at the world origin with no rotation.
    static Platform::Transform& GetOrCreateChildrenTransform(Platform::Transform& node, const std::string& name);
    static Platform::Transform& CreateChildrenTransform(Platform::Transform& node, const std::string& name);

    // Fails with "Transform has no parent." for a root node.
    static Platform::Transform& GetOrCreateSiblingTransform(Platform::Transform& node, const std::string& name);
    // Without the parent check: a root node gets a new root object.
    static Platform::Transform& CreateSiblingTransform(Platform::Transform& node, const std::string& name);
};

}  // namespace Velmora::Utils
