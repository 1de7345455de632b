#pragma once
// Draws the 3D view of every loaded scene through the main camera: each active mesh
// renderer with its transform's local-to-world matrix, lit by one directional light and
// a sky/ground ambient, with a soft blob shadow under each caster on the surface below
// it, and world-space labels over the scene. The camera's view and projection are the
// left-handed ones the engine defines, so +x is screen right and +z is into the screen.
#include "apps/render/mesh_library.h"
#include "apps/render/painter_2d.h"
#include "apps/render/particle_renderer.h"
#include "apps/render/scene_finds.h"
#include "apps/render/shader_program.h"
#include "apps/render/text_painter.h"

#include <glm/mat4x4.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Velmora::Platform {
class Camera;
class MeshRenderer;
class SceneSystem;
}  // namespace Velmora::Platform

namespace Velmora::Render {

struct SceneStats {
    int meshes = 0;
    int shadows = 0;
    int labels = 0;
    int particles = 0;
    int particleDrawCalls = 0;  // one per material in use
    bool hasCamera = false;
};

class SceneRenderer {
public:
    SceneRenderer(const GlApi& gl, const MeshLibrary& meshes, Painter2D& painter, TextPainter& text);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // The enabled camera on an object tagged "MainCamera", else any enabled camera.
    static Platform::Camera* FindMainCamera(const Platform::SceneSystem& scenes);
    // The camera tagged MainCamera among `cameras`, else the first enabled one.
    static Platform::Camera* MainCameraOf(const std::vector<Platform::Camera*>& cameras);
    // Projection for the camera's settings at the drawable's aspect ratio.
    static glm::mat4 Projection(const Platform::Camera& camera, float aspect);

    // Draws the meshes and shadows (depth tested), then the world labels as 2D.
    SceneStats Draw(const Platform::SceneSystem& scenes, int width, int height);
    // The same through `camera` into the current GL viewport of this size (a preview
    // window on the UI sets its own viewport and scissor first).
    SceneStats DrawView(const Platform::SceneSystem& scenes, const Platform::Camera& camera, int width, int height);

private:
    struct Blob {
        float x, y, z, radius, strength;
    };
    struct Box3 {
        glm::vec3 lo{1e30f}, hi{-1e30f};
    };
    void DrawSky();
    void DrawBlobs(const glm::mat4& viewProj);
    // DrawView on what the last Collect found; the main view hands its opaque pass to the
    // rasteriser before working out the rest.
    SceneStats DrawFound(const Platform::Camera& camera, int width, int height, bool mainView);
    // The surfaces a blob shadow may fall on, by the grid cells their ground plans cover,
    // so a caster is tested against those under it instead of every mesh.
    static constexpr float SurfaceCell = 2.0f;    // units
    static constexpr float MaxSurfaceCells = 64;  // more: tested for every caster
    struct CellEntry {
        uint64_t key;
        size_t index;
    };
    static uint64_t CellKey(int x, int z);
    void IndexSurfaces();
    template <typename F>
    void ForEachSurfaceAt(float x, float z, F&& visit) const;

    const GlApi& _gl;
    const MeshLibrary& _meshes;
    Painter2D& _painter;
    TextPainter& _text;
    // The lit shader, and its variant for chips that paints the ring on their faces.
    struct LitProgram {
        std::unique_ptr<ShaderProgram> program;
        GLint uViewProj = -1, uLight = -1, uCamera = -1, uFog = -1, uInlay = -1;
        bool ready = false;  // its uniforms set for this frame
    };
    LitProgram MakeLit(const char* name, const std::string& defines) const;
    LitProgram _lit, _chipLit;
    std::unique_ptr<ShaderProgram> _blob;
    GLint _uBlobViewProj = -1;
    std::unique_ptr<ParticleRenderer> _particles;
    std::unique_ptr<ShaderProgram> _sky;
    GLint _uSkyHorizon = -1, _uSkyTop = -1;
    GLuint _skyVao = 0, _skyVbo = 0;
    GLuint _blobVao = 0, _blobVbo = 0;
    // Every drawn copy of the frame, opaque ones grouped by mesh then see-through ones
    // far to near, uploaded at once so each opaque mesh kind is one draw call.
    GLuint _instanceVbo = 0;
    std::vector<MeshInstance> _instances;
    // Reused every frame, so drawing allocates nothing once the scene's size settles.
    std::vector<Platform::MeshRenderer*> _renderers;
    std::vector<glm::mat4> _models;
    std::vector<Box3> _bounds;
    // What one draw call of the opaque pass shares.
    struct DrawGroup {
        Platform::PrimitiveMesh mesh = Platform::PrimitiveMesh::None;
        MeshDetail detail = MeshDetail::Full;
        bool cullBack = false;
        EndFaces faces = EndFaces::Both;
        bool operator==(const DrawGroup&) const = default;
        // Draw order: round meshes, then boxes, then the wide flat ones last; or, for a
        // pass handed to the rasteriser in two parts, boxes and flat ones first.
        static constexpr int MeshRank[] = {0, 3, 0, 2, 1, 5, 4, 2};  // None, Box, Sphere, Cylinder, Capsule, Plane, Quad, Chip
        static constexpr int BoxRank = 3;
        bool BoxOrFlat() const { return MeshRank[static_cast<size_t>(mesh) % 8] >= BoxRank; }
        int Rank(bool boxesAndFlatFirst) const {
            const int rank =
                ((MeshRank[static_cast<size_t>(mesh) % 8] * 3 + static_cast<int>(detail)) * 2 + (cullBack ? 0 : 1)) * 4 +
                static_cast<int>(faces);
            return boxesAndFlatFirst && BoxOrFlat() ? rank - 1000 : rank;
        }
    };
    struct Opaque {
        DrawGroup group;
        float distance;
        size_t index;
    };
    std::vector<Opaque> _opaque;
    std::vector<std::pair<float, size_t>> _transparent;
    std::vector<Blob> _blobs;
    std::vector<float> _blobVertices;
    std::vector<CellEntry> _cellEntries;  // by key
    std::vector<size_t> _wideSurfaces;
    SceneFinds _finds;
};

}  // namespace Velmora::Render
