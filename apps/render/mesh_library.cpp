/*
 * Builds the primitive shapes as vertices and 16-bit indices, uploads them once at each level of
 * detail, and draws many copies of one with a single instanced call. The shape builders append to
 * a MeshData through Add, Quad, Lathe and Disc, and BuildPrimitiveMesh picks the builder and its
 * roundness. The library's constructor gives each result its own vertex array and buffers, which
 * live until the destructor. The data of the single copies stays in a buffer of the caller's,
 * bound anew at each draw.
 */
#include "apps/render/mesh_library.h"

#include "platform/math/math.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace Velmora::Render {

namespace {

// Locations 0 and 1 hold the mesh's position and normal. The nine after them are four columns of
// the model matrix (2 to 5), three of the normal matrix (6 to 8), the colour (9) and the inlay
// (10). Upload, DrawInstanced and the shaders must agree on these numbers.
constexpr GLuint InstanceFirstLocation = 2;
constexpr GLuint InstanceLocations = 9;

using Platform::PrimitiveMesh;
using Platform::Vector3;
constexpr float Pi = Platform::Math::Pi;

void Add(MeshData& m, Vector3 p, Vector3 n) { m.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}}); }
// The index the next added vertex will get. It is 16-bit, so a mesh must stay under 65536
// vertices; the largest here, the full capsule, has 18 rings of 25, or 450.
uint16_t Next(const MeshData& m) { return static_cast<uint16_t>(m.vertices.size()); }

// Makes the triangles a-b-c and a-c-d. The corners must run counter-clockwise seen from the side n
// points to, or the face is wound the wrong way round.
void Quad(MeshData& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    const uint16_t i = Next(m);
    Add(m, a, n), Add(m, b, n), Add(m, c, n), Add(m, d, n);
    m.indices.insert(m.indices.end(), {i, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 2), i,
                                       static_cast<uint16_t>(i + 2), static_cast<uint16_t>(i + 3)});
}

// A cube of side 1 about the origin. Each face has four vertices of its own, 24 in all, because a
// shared corner could carry only one normal and the edges would shade as if rounded.
MeshData Box() {
    MeshData m;
    const float h = 0.5f;
    Quad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
    Quad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
    Quad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
    Quad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
    Quad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
    Quad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
    return m;
}

// A surface of revolution about y: rings of (radius, y, normal) profile points.
struct ProfilePoint {
    // nr is the normal's part pointing away from the axis, ny its part along the axis.
    float radius, y, nr, ny;
};
// The profile must run from bottom to top: the winding below then faces outward, and a reversed
// profile would turn the surface inside out.
void Lathe(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
    const uint16_t base = Next(m);
    for (const ProfilePoint& p : profile)
        for (int s = 0; s <= segments; ++s) {
            // The last vertex of a ring repeats the first at a full turn, so the index loop needs
            // no wrap-around.
            const float a = 2 * Pi * static_cast<float>(s) / static_cast<float>(segments);
            const float c = std::cos(a), sn = std::sin(a);
            Add(m, {p.radius * c, p.y, p.radius * sn}, glm::normalize(Vector3{p.nr * c, p.ny, p.nr * sn}));
        }
    const int ring = segments + 1;
    for (size_t r = 0; r + 1 < profile.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            // With 24 segments a ring has 25 vertices, so the first quad of a fresh mesh is 0, 25,
            // 26 and 0, 26, 1. The base shifts this past vertices already in the mesh.
            const auto i0 = static_cast<uint16_t>(base + static_cast<int>(r) * ring + s);
            const auto i1 = static_cast<uint16_t>(i0 + ring);
            m.indices.insert(m.indices.end(), {i0, i1, static_cast<uint16_t>(i1 + 1), i0, static_cast<uint16_t>(i1 + 1),
                                               static_cast<uint16_t>(i0 + 1)});
        }
}

// A fan around a centre vertex. The rim has vertices of its own, not those of the side it closes,
// so that the face shades flat up to its edge.
void Disc(MeshData& m, float y, float radius, float ny, int segments) {
    const uint16_t centre = Next(m);
    Add(m, {0, y, 0}, {0, ny, 0});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * Pi * static_cast<float>(s) / static_cast<float>(segments);
        Add(m, {radius * std::cos(a), y, radius * std::sin(a)}, {0, ny, 0});
    }
    for (int s = 0; s < segments; ++s) {
        const auto a = static_cast<uint16_t>(centre + 1 + s), b = static_cast<uint16_t>(centre + 2 + s);
        // Wound like every other face: counter-clockwise seen from outside, right-handed.
        if (ny > 0) m.indices.insert(m.indices.end(), {centre, b, a});
        else m.indices.insert(m.indices.end(), {centre, a, b});
    }
}

// Half a sphere's profile from its equator to a pole (sign +1 up, -1 down), shifted by yOffset.
void Hemisphere(std::vector<ProfilePoint>& out, float radius, float yOffset, float sign, int rings, bool fromPole) {
    for (int i = 0; i <= rings; ++i) {
        // From the pole, the steps run backwards: a lower half then starts at the bottom and meets
        // the bottom-to-top order Lathe needs. With 4 rings, k goes 4, 3, 2, 1, 0.
        const int k = fromPole ? rings - i : i;
        const float phi = (Pi / 2) * static_cast<float>(k) / static_cast<float>(rings);  // 0 equator
        // The normal is the direction from the half sphere's own centre, so neither the radius nor
        // the offset enters it.
        out.push_back({radius * std::cos(phi), yOffset + sign * radius * std::sin(phi), std::cos(phi), sign * std::sin(phi)});
    }
}

// Round meshes are drawn by the hundred (a long chain, the trees): with smooth normals
// these counts still read as round at phone sizes, at a fraction of the triangles, which
// a software rasteriser pays for per frame. Small on screen they are drawn coarser still:
// a 12-sided outline is within a pixel of a circle up to about 24 pixels across.
struct Roundness {
    // Segments go round the axis, with a count of their own for spheres. Rings are counted per
    // half, so 6 sphere rings make 12 bands from pole to pole.
    int segments, sphereSegments, sphereRings, capsuleRings;
};
constexpr Roundness FullRound{24, 20, 6, 8};
constexpr Roundness MediumRound{12, 12, 4, 4};
// A sphere here has 6 bands of 8 quads, 96 triangles, against 480 at full roundness.
constexpr Roundness LowRound{8, 8, 3, 3};

MeshData Sphere(const Roundness& q) {
    MeshData m;
    std::vector<ProfilePoint> profile;
    Hemisphere(profile, 0.5f, 0, -1, q.sphereRings, true);
    // Both halves include the equator; one copy is dropped, or Lathe would add a band of no height
    // there.
    profile.pop_back();
    Hemisphere(profile, 0.5f, 0, 1, q.sphereRings, false);
    Lathe(m, profile, q.sphereSegments);
    return m;
}

// Side, top face, bottom face, each a run of its own vertices and indices, so a draw can
// leave out the end faces last in the run (see EndFaces).
MeshData Cylinder(const Roundness& q) {
    MeshData m;
    // Radius 0.5 and y from -1 to 1, so the cylinder is 2 high and 1 across.
    Lathe(m, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, q.segments);
    const size_t side = m.indices.size();
    Disc(m, 1, 0.5f, 1, q.segments);
    // Measured between the two discs, so it counts one end face: 72 indices at 24 segments. Both
    // faces have the same number, and DrawInstanced relies on that.
    m.endFaceIndices = static_cast<uint32_t>(m.indices.size() - side);
    Disc(m, -1, 0.5f, -1, q.segments);
    return m;
}

MeshData Capsule(const Roundness& q) {
    MeshData m;
    std::vector<ProfilePoint> profile;
    // Both equators stay this time: they lie at y -0.5 and 0.5, and the band Lathe puts between
    // them is the capsule's straight side.
    Hemisphere(profile, 0.5f, -0.5f, -1, q.capsuleRings, true);
    Hemisphere(profile, 0.5f, 0.5f, 1, q.capsuleRings, false);
    Lathe(m, profile, q.segments);
    return m;
}

MeshData Plane() {
    MeshData m;
    // 10 by 10 units, facing up, with a single quad for the whole area.
    Quad(m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0});
    return m;
}

MeshData QuadMesh() {
    MeshData m;
    // Its front looks down -z.
    Quad(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
    return m;
}

}  // namespace

MeshData BuildPrimitiveMesh(PrimitiveMesh mesh, MeshDetail detail) {
    // Whatever is neither Low nor Medium gets the full roundness. Boxes, planes and quads ignore
    // the detail.
    const Roundness& q = detail == MeshDetail::Low ? LowRound : detail == MeshDetail::Medium ? MediumRound : FullRound;
    switch (mesh) {
        case PrimitiveMesh::Box: return Box();
        case PrimitiveMesh::Sphere: return Sphere(q);
        // A chip's ring is painted by its shader: its shape is a cylinder's.
        case PrimitiveMesh::Cylinder:
        case PrimitiveMesh::Chip: return Cylinder(q);
        case PrimitiveMesh::Capsule: return Capsule(q);
        case PrimitiveMesh::Plane: return Plane();
        case PrimitiveMesh::Quad: return QuadMesh();
        case PrimitiveMesh::None: break;
    }
    return {};
}

MeshLibrary::MeshLibrary(const GlApi& gl) : _gl(gl) {
    // Slot 0 stays unfilled, and DrawInstanced turns that index away. Shapes that ignore the
    // detail are still uploaded once for each, so that a draw can index by kind and detail without
    // special cases.
    for (size_t i = 1; i < MeshKinds; ++i)
        for (size_t d = 0; d < MeshDetails; ++d)
            Upload(BuildPrimitiveMesh(static_cast<PrimitiveMesh>(i), static_cast<MeshDetail>(d)), _meshes[i][d]);
    // Unbound so that a later index buffer binding doesn't end up in the last mesh's vertex array.
    _gl.BindVertexArray(0);
}

void MeshLibrary::Upload(const MeshData& data, Gpu& g) {
    _gl.GenVertexArrays(1, &g.vao);
    // Bound before the rest because the vertex array records the index buffer and the attribute
    // set-up that follow.
    _gl.BindVertexArray(g.vao);
    _gl.GenBuffers(1, &g.vbo);
    _gl.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    _gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                   data.vertices.data(), GL_STATIC_DRAW);
    _gl.GenBuffers(1, &g.ibo);
    _gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    _gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                   data.indices.data(), GL_STATIC_DRAW);
    _gl.EnableVertexAttribArray(0);
    _gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    _gl.EnableVertexAttribArray(1);
    _gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    // The per-copy attributes step once per instance; their pointers are set per draw.
    for (GLuint a = InstanceFirstLocation; a < InstanceFirstLocation + InstanceLocations; ++a) {
        _gl.EnableVertexAttribArray(a);
        _gl.VertexAttribDivisor(a, 1);
    }
    // Only Cylinder sets endFaceIndices, so for other shapes there are no end faces to leave out.
    g.count = static_cast<GLsizei>(data.indices.size());
    g.endFace = static_cast<GLsizei>(data.endFaceIndices);
}

// These are GL calls, so the context must still exist when the library goes.
MeshLibrary::~MeshLibrary() {
    for (auto& details : _meshes)
        for (Gpu& g : details) {
            if (g.vao) _gl.DeleteVertexArrays(1, &g.vao);
            if (g.vbo) _gl.DeleteBuffers(1, &g.vbo);
            if (g.ibo) _gl.DeleteBuffers(1, &g.ibo);
        }
}

// The buffer `instances` holds MeshInstance records; `offset` is where this draw's first one
// starts, in bytes, and `count` how many copies to draw.
void MeshLibrary::DrawInstanced(PrimitiveMesh mesh, MeshDetail detail, EndFaces faces, GLuint instances,
                                GLintptr offset, GLsizei count) const {
    const size_t i = static_cast<size_t>(mesh), d = static_cast<size_t>(detail);
    if (i == 0 || i >= MeshKinds || d >= MeshDetails || count <= 0) return;
    // A full cylinder has 144 side indices and 72 for each end face: Both draws 288, Top 216, and
    // the remaining choice just the side's 144.
    const Gpu& g = _meshes[i][d];
    // The top face and then the bottom one close the run of indices.
    const GLsizei last = faces == EndFaces::Both  ? g.count
                         : faces == EndFaces::Top ? g.count - g.endFace
                                                  : g.count - 2 * g.endFace;
    _gl.BindVertexArray(g.vao);
    // Only the per-copy pointers below read from this buffer. Position and normal keep the mesh's
    // own buffer, which their pointers took on in Upload.
    _gl.BindBuffer(GL_ARRAY_BUFFER, instances);
    // With a buffer bound, GL reads the pointer argument as a byte offset into it. Adding the
    // draw's offset here picks the first copy, since neither GL 3.3 nor ES 3.0 has a base-instance
    // draw.
    auto at = [offset](size_t field) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(offset) + field); };
    constexpr GLsizei stride = sizeof(MeshInstance);
    for (GLuint c = 0; c < 4; ++c)
        _gl.VertexAttribPointer(InstanceFirstLocation + c, 4, GL_FLOAT, GL_FALSE, stride,
                                at(offsetof(MeshInstance, model) + c * 4 * sizeof(float)));
    for (GLuint c = 0; c < 3; ++c)
        _gl.VertexAttribPointer(InstanceFirstLocation + 4 + c, 3, GL_FLOAT, GL_FALSE, stride,
                                at(offsetof(MeshInstance, normal) + c * 3 * sizeof(float)));
    // Colour and inlay take locations 9 and 10, the last two of the nine.
    _gl.VertexAttribPointer(InstanceFirstLocation + 7, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, color)));
    _gl.VertexAttribPointer(InstanceFirstLocation + 8, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, inlay)));
    // Starts at the first index, so a smaller `last` cuts faces off the end. The index type must
    // match the uint16_t that Upload stored.
    _gl.DrawElementsInstanced(GL_TRIANGLES, last, GL_UNSIGNED_SHORT, nullptr, count);
}

}  // namespace Velmora::Render
