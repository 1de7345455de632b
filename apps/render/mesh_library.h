#pragma once
// GPU buffers of the primitive meshes a MeshRenderer can name, built once per context at
// the sizes PrimitiveMeshSize gives (a box is a unit cube, a cylinder 1 wide and 2 tall,
// a plane 10 × 10 facing up, a quad 1 × 1 facing -z).
#include "apps/render/gl_api.h"
#include "platform/scene/primitive_mesh.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Velmora::Render {

struct MeshVertex {
    float position[3];
    float normal[3];
};

// What one drawn copy of a mesh carries: its local-to-world matrix, the matrix that
// carries its normals, its colour and its inlay colour (read by chips only), packed as
// the lit shader reads them.
struct MeshInstance {
    float model[16];
    float normal[9];
    float color[4];
    float inlay[4];
};

// The ring a chip's faces show in its inlay colour, as radii of the 1-wide chip.
inline constexpr float ChipInlayInner = 0.2f, ChipInlayOuter = 0.31f;

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
    // A cylinder's (and a chip's) indices run side, top face, bottom face; this many
    // belong to each end face. Zero for the other meshes.
    uint32_t endFaceIndices = 0;
};

// How finely the round meshes are divided; flat ones are the same at every detail.
enum class MeshDetail { Full, Medium, Low };

// The end faces of a cylinder or chip a draw takes in besides its side. One turned away
// from the eye is culled anyway: left out, the rasteriser is spared its vertices and
// triangles. Seen from below, a cylinder is drawn whole (the top face comes first in its
// run). Other meshes are drawn whole whatever this says.
enum class EndFaces { Both, Top, None };

// The geometry itself, without a GL context (tests read it). Every closed mesh is wound
// counter-clockwise seen from outside (right-handed), so its back faces can be culled.
MeshData BuildPrimitiveMesh(Platform::PrimitiveMesh mesh, MeshDetail detail = MeshDetail::Full);

class MeshLibrary {
public:
    explicit MeshLibrary(const GlApi& gl);
    ~MeshLibrary();
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;

    // Draws `count` copies of the mesh, one per MeshInstance read from `instances`
    // starting at byte `offset`, in one call; None draws nothing. The copies' attributes
    // take locations 2-5 (model), 6-8 (normal matrix), 9 (colour) and 10 (inlay colour).
    void DrawInstanced(Platform::PrimitiveMesh mesh, MeshDetail detail, EndFaces faces, GLuint instances,
                       GLintptr offset, GLsizei count) const;

private:
    struct Gpu {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        GLsizei endFace = 0;  // indices in each end face (cylinders and chips)
    };
    static constexpr size_t MeshKinds = 8, MeshDetails = 3;
    void Upload(const MeshData& data, Gpu& g);

    const GlApi& _gl;
    std::array<std::array<Gpu, MeshDetails>, MeshKinds> _meshes{};
};

}  // namespace Velmora::Render
