#pragma once
// The meshes a template can name. Sizes are the meshes' own bounding boxes, in
// their own units (an object's scale not applied).
#include "platform/math/math.h"

#include <optional>
#include <string_view>

namespace Velmora::Platform {

// A chip is a cylinder's shape whose two faces carry a ring in the renderer's inlay colour.
enum class PrimitiveMesh { None = 0, Box, Sphere, Cylinder, Capsule, Plane, Quad, Chip };

Vector3 PrimitiveMeshSize(PrimitiveMesh mesh);
std::optional<PrimitiveMesh> PrimitiveMeshFromName(std::string_view name);
std::string_view PrimitiveMeshName(PrimitiveMesh mesh);

}  // namespace Velmora::Platform
