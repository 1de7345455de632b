#pragma once
// The meshes a template can name. Sizes are the meshes' own bounding boxes, in
// their own units (an object's scale not applied).
#include "platform/math/math.h"

#include <optional>
#include <string_view>

namespace Velmora::Platform {

enum class PrimitiveMesh { None = 0, Box, Sphere, Cylinder, Capsule, Plane, Quad };

Vector3 PrimitiveMeshSize(PrimitiveMesh mesh);
std::optional<PrimitiveMesh> PrimitiveMeshFromName(std::string_view name);
std::string_view PrimitiveMeshName(PrimitiveMesh mesh);

}  // namespace Velmora::Platform
