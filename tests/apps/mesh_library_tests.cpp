// The primitive meshes: closed ones must face outward at every detail, or culling their
// back faces would cut holes in them.
#include "apps/render/mesh_library.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <string>

namespace Velmora::Apps::Testing {

using Platform::PrimitiveMesh;
using Render::MeshDetail;

struct MeshCase {
    const char* name;
    PrimitiveMesh mesh;
};

class ClosedMeshTest : public ::testing::TestWithParam<MeshCase> {};

// Wound counter-clockwise seen from outside (right-handed): each triangle's own normal
// agrees with the normals of its corners.
TEST_P(ClosedMeshTest, EveryTriangleFacesOutwardAtEveryDetail) {
    for (MeshDetail detail : {MeshDetail::Full, MeshDetail::Medium, MeshDetail::Low}) {
        const Render::MeshData m = Render::BuildPrimitiveMesh(GetParam().mesh, detail);
        ASSERT_FALSE(m.indices.empty());
        int inward = 0, degenerate = 0;
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            const auto& a = m.vertices[m.indices[t]];
            const auto& b = m.vertices[m.indices[t + 1]];
            const auto& c = m.vertices[m.indices[t + 2]];
            const glm::vec3 pa(a.position[0], a.position[1], a.position[2]);
            const glm::vec3 face = glm::cross(glm::vec3(b.position[0], b.position[1], b.position[2]) - pa,
                                              glm::vec3(c.position[0], c.position[1], c.position[2]) - pa);
            if (glm::length(face) < 1e-7f) {
                ++degenerate;  // at the poles of a sphere
                continue;
            }
            const glm::vec3 corners = glm::vec3(a.normal[0], a.normal[1], a.normal[2]) +
                                      glm::vec3(b.normal[0], b.normal[1], b.normal[2]) +
                                      glm::vec3(c.normal[0], c.normal[1], c.normal[2]);
            if (glm::dot(face, corners) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0) << GetParam().name << " at detail " << static_cast<int>(detail);
        EXPECT_LT(degenerate, static_cast<int>(m.indices.size() / 3) / 4) << GetParam().name;
    }
}

// Coarser details are for meshes small on screen: they must be cheaper, not the same.
TEST_P(ClosedMeshTest, CoarserDetailsHaveFewerTriangles) {
    const MeshCase c = GetParam();
    const size_t full = Render::BuildPrimitiveMesh(c.mesh, MeshDetail::Full).indices.size();
    const size_t medium = Render::BuildPrimitiveMesh(c.mesh, MeshDetail::Medium).indices.size();
    const size_t low = Render::BuildPrimitiveMesh(c.mesh, MeshDetail::Low).indices.size();
    if (c.mesh == PrimitiveMesh::Box) {
        EXPECT_EQ(full, low);
    } else {
        EXPECT_LT(medium, full) << c.name;
        EXPECT_LT(low, medium) << c.name;
    }
}

// A draw that leaves out the end faces stops short of the last one or two runs of
// endFaceIndices: those must be exactly the top and the bottom face's triangles, and the
// rest the side, or leaving a face out would cut a hole in the side.
TEST(CylinderEndFaces, CloseTheRunOfIndicesTopThenBottom) {
    for (PrimitiveMesh mesh : {PrimitiveMesh::Cylinder, PrimitiveMesh::Chip})
        for (MeshDetail detail : {MeshDetail::Full, MeshDetail::Medium, MeshDetail::Low}) {
            const Render::MeshData m = Render::BuildPrimitiveMesh(mesh, detail);
            const size_t face = m.endFaceIndices, count = m.indices.size();
            ASSERT_GT(face, 0u);
            ASSERT_LT(2 * face, count);
            // Where each index's corner belongs: -1 bottom face, +1 top face, 0 the side.
            auto part = [&](size_t index) {
                const Render::MeshVertex& v = m.vertices[m.indices[index]];
                return v.normal[1] > 0.99f ? 1 : v.normal[1] < -0.99f ? -1 : 0;
            };
            for (size_t i = 0; i < count; ++i) {
                const int expected = i < count - 2 * face ? 0 : i < count - face ? 1 : -1;
                ASSERT_EQ(part(i), expected) << static_cast<int>(mesh) << " detail " << static_cast<int>(detail)
                                             << " index " << i << " of " << count;
            }
        }
}

// Only cylinders and chips have end faces a draw may leave out.
TEST(CylinderEndFaces, OtherMeshesHaveNone) {
    for (PrimitiveMesh mesh : {PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Plane,
                               PrimitiveMesh::Quad})
        EXPECT_EQ(Render::BuildPrimitiveMesh(mesh).endFaceIndices, 0u) << static_cast<int>(mesh);
}

INSTANTIATE_TEST_SUITE_P(Meshes, ClosedMeshTest,
                         ::testing::Values(MeshCase{"box", PrimitiveMesh::Box}, MeshCase{"sphere", PrimitiveMesh::Sphere},
                                           MeshCase{"cylinder", PrimitiveMesh::Cylinder},
                                           MeshCase{"capsule", PrimitiveMesh::Capsule},
                                           MeshCase{"chip", PrimitiveMesh::Chip}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace Velmora::Apps::Testing
