/*
 * Answers a primitive mesh's size and name, and finds a mesh by name, through linear searches of
 * one table, so a new mesh needs a row there and a larger array count.
 */
#include "platform/scene/primitive_mesh.h"

#include <array>
#include <utility>

namespace Velmora::Platform {

namespace {
struct MeshInfo {
    PrimitiveMesh mesh;
    std::string_view name;
    Vector3 size;
};
constexpr std::array<MeshInfo, 8> Meshes{{
    {PrimitiveMesh::None, "none", {0, 0, 0}},
    {PrimitiveMesh::Box, "box", {1, 1, 1}},
    {PrimitiveMesh::Sphere, "sphere", {1, 1, 1}},
    {PrimitiveMesh::Cylinder, "cylinder", {1, 2, 1}},
    {PrimitiveMesh::Capsule, "capsule", {1, 2, 1}},
    {PrimitiveMesh::Plane, "plane", {10, 0, 10}},
    {PrimitiveMesh::Quad, "quad", {1, 1, 0}},
    {PrimitiveMesh::Chip, "chip", {1, 2, 1}},
}};
}  // namespace

Vector3 PrimitiveMeshSize(PrimitiveMesh mesh) {
    for (const auto& m : Meshes)
        if (m.mesh == mesh) return m.size;
    // A value without a row gets zero size, the same as None.
    return {0, 0, 0};
}

std::optional<PrimitiveMesh> PrimitiveMeshFromName(std::string_view name) {
    // The match is exact: "box" finds Box, "Box" finds nothing.
    for (const auto& m : Meshes)
        if (m.name == name) return m.mesh;
    return std::nullopt;
}

std::string_view PrimitiveMeshName(PrimitiveMesh mesh) {
    for (const auto& m : Meshes)
        if (m.mesh == mesh) return m.name;
    return "none";
}

}  // namespace Velmora::Platform
