#include "apps/render/scene_renderer.h"

#include "platform/camera/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene_system.h"
#include "platform/ui/text_label.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace Velmora::Render {

using namespace Platform;

namespace {
// Light, ambient and rim are worked out per vertex: a software rasteriser pays for every
// shaded fragment, and the meshes are flat faces or finely enough divided for the
// difference not to show. Only the fog, which the ground's large faces need exactly, is
// left to the fragments.
const char* LitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in mat3 aNormalMatrix;
layout(location = 9) in vec4 aColor;
#ifdef INLAID
layout(location = 10) in vec4 aInlay;
out vec3 vLitInlay;
out vec2 vFace;  // across the chip's faces, in its own units
#endif
uniform mat4 uViewProj;
uniform vec3 uLight;   // the direction the light travels
uniform vec3 uCamera;
out vec3 vWorld;
out vec3 vLit;
flat out float vAlpha;
void main() {
    vec4 world = aModel * vec4(aPos, 1.0);
    vec3 n = normalize(aNormalMatrix * aNormal);
    vec3 toEye = uCamera - world.xyz;
    // Both faces of planes and quads are lit as seen.
    if (dot(n, toEye) < 0.0) n = -n;
    float diffuse = max(dot(n, -uLight), 0.0);
    vec3 ambient = mix(vec3(0.42, 0.40, 0.46), vec3(0.62, 0.66, 0.74), n.y * 0.5 + 0.5);
    float facing = 1.0 - max(dot(n, normalize(toEye)), 0.0);
    float rim = facing * facing * facing * 0.12;
    vec3 light = ambient + vec3(1.0, 0.97, 0.9) * diffuse * 0.62;
    vLit = aColor.rgb * light + vec3(rim);
#ifdef INLAID
    vLitInlay = aInlay.rgb * light + vec3(rim);
    vFace = aPos.xz;
#endif
    vAlpha = aColor.a;
    vWorld = world.xyz;
    gl_Position = uViewProj * world;
}
)";
// A chip is a cylinder whose faces show a ring of its inlay colour: painted here from the
// face position, so a chip costs one cylinder's triangles instead of three stacked ones.
const char* LitFragment = R"(
in vec3 vWorld;
in vec3 vLit;
flat in float vAlpha;
#ifdef INLAID
in vec3 vLitInlay;
in vec2 vFace;
uniform vec2 uInlay;   // the ring's inner and outer radius, squared
#endif
uniform vec3 uCamera;
uniform vec4 uFog;     // colour, and the distance where the fog is full
out vec4 fragColor;
void main() {
    float fog = clamp((length(uCamera - vWorld) - uFog.w * 0.45) / (uFog.w * 0.55), 0.0, 1.0);
    vec3 lit = vLit;
#ifdef INLAID
    float r2 = dot(vFace, vFace);
    if (r2 >= uInlay.x && r2 <= uInlay.y) lit = vLitInlay;
#endif
    fragColor = vec4(mix(lit, uFog.rgb, fog * fog), vAlpha);
}
)";
// The sky goes behind everything at the far plane, drawn after the opaque meshes so that
// only the fragments they leave uncovered are shaded.
const char* SkyVertex = R"(
layout(location = 0) in vec2 aPos;  // corners of the screen, -1..1
uniform vec3 uHorizon;
uniform vec3 uTop;
out vec3 vColor;
void main() {
    vColor = mix(uHorizon, uTop, aPos.y * 0.5 + 0.5);
    gl_Position = vec4(aPos, 1.0, 1.0);
}
)";
const char* SkyFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";
const char* BlobVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aBlob;  // local x, local z, strength
uniform mat4 uViewProj;
out vec3 vBlob;
void main() {
    vBlob = aBlob;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
const char* BlobFragment = R"(
in vec3 vBlob;
out vec4 fragColor;
void main() {
    float r = length(vBlob.xy);
    float a = vBlob.z * (1.0 - smoothstep(0.15, 1.0, r));
    fragColor = vec4(0.08, 0.09, 0.16, a);
}
)";

const Vector3 LightDirection = glm::normalize(Vector3{0.35f, -1.0f, 0.45f});
const Color SkyTop{0.40f, 0.68f, 0.96f, 1};
const Color SkyHorizon{0.80f, 0.91f, 1.0f, 1};

// Round meshes whose bounding radius covers fewer pixels than this are drawn coarser.
constexpr float MediumDetailPixels = 24.0f, LowDetailPixels = 8.0f;
// Opaque copies from which the main view hands its opaque pass to the rasteriser early
// (a long chain; the levels alone draw about 600).
constexpr size_t HandOverCopies = 1000;
// Casters wider than this (units) cast no blob shadow.
constexpr float MaxBlobCasterWidth = 12.0f;

// The six planes (inside where dot(plane, (p, 1)) >= 0) of a view-projection's frustum.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    std::array<glm::vec4, 6> planes{t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    return planes;
}

bool InsideFrustum(const std::array<glm::vec4, 6>& planes, const Vector3& centre, float radius) {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
}

// The end faces of a cylinder (or chip) under the local-to-world turn `turn` that face an
// eye at `toEye` from its centre; the others are culled as back faces. An end face lies
// in the plane y = +-1 of the mesh, so it is seen when the eye's local height passes it:
// that height is the second row of the turn's inverse (the cross product of its third
// and first columns over the determinant) applied to `toEye`. A face nearly edge-on is
// kept, so a face left out is always one the culling would have dropped.
EndFaces EndFacesSeen(const glm::mat3& turn, float determinant, const Vector3& toEye) {
    const float height = glm::dot(glm::cross(turn[2], turn[0]), toEye) / determinant;
    constexpr float EdgeOn = 1e-3f;
    if (height < -1 + EdgeOn) return EndFaces::Both;  // the bottom face is seen
    return height > 1 - EdgeOn ? EndFaces::Top : EndFaces::None;
}

template <typename Box3>
Box3 WorldBounds(const MeshRenderer& r, const glm::mat4& model) {
    const Vector3 h = r.MeshSize() * 0.5f;
    Box3 b;
    for (int i = 0; i < 8; ++i) {
        const Vector3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        const Vector3 w = Vector3(model * glm::vec4(local, 1));
        b.lo = glm::min(b.lo, w);
        b.hi = glm::max(b.hi, w);
    }
    return b;
}
// How squarely a one-sided label faces the eye: 1 seen head-on from the front, 0 edge-on,
// below 0 from behind. It shows above the first and fully from the second.
constexpr float OneSidedHidden = 0.35f, OneSidedFull = 0.7f;
float Facing(const TextLabel& label, const Vector3& eye) {
    const Transform& t = label.GetTransform();
    const Vector3 toLabel = t.Position() - eye;
    const float d = glm::length(toLabel);
    return d > 1e-5f ? glm::dot(t.Forward(), toLabel / d) : 0.0f;
}

}  // namespace

SceneRenderer::SceneRenderer(const GlApi& gl, const MeshLibrary& meshes, Painter2D& painter, TextPainter& text)
    : _gl(gl), _meshes(meshes), _painter(painter), _text(text) {
    _lit = MakeLit("lit mesh", "");
    _chipLit = MakeLit("lit chip", "#define INLAID 1\n");
    _blob = std::make_unique<ShaderProgram>(gl, "blob shadow", BlobVertex, BlobFragment);
    _uBlobViewProj = _blob->Uniform("uViewProj");
    _sky = std::make_unique<ShaderProgram>(gl, "sky", SkyVertex, SkyFragment);
    _uSkyHorizon = _sky->Uniform("uHorizon");
    _uSkyTop = _sky->Uniform("uTop");
    _gl.GenVertexArrays(1, &_skyVao);
    _gl.BindVertexArray(_skyVao);
    _gl.GenBuffers(1, &_skyVbo);
    _gl.BindBuffer(GL_ARRAY_BUFFER, _skyVbo);
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    _gl.BufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    _gl.EnableVertexAttribArray(0);
    _gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    _gl.BindVertexArray(0);
    _gl.GenVertexArrays(1, &_blobVao);
    _gl.BindVertexArray(_blobVao);
    _gl.GenBuffers(1, &_blobVbo);
    _gl.BindBuffer(GL_ARRAY_BUFFER, _blobVbo);
    _gl.EnableVertexAttribArray(0);
    _gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    _gl.EnableVertexAttribArray(1);
    _gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
    _gl.BindVertexArray(0);
    _gl.GenBuffers(1, &_instanceVbo);
    _particles = std::make_unique<ParticleRenderer>(gl);
}

SceneRenderer::~SceneRenderer() {
    _gl.DeleteBuffers(1, &_instanceVbo);
    _gl.DeleteBuffers(1, &_blobVbo);
    _gl.DeleteBuffers(1, &_skyVbo);
    _gl.DeleteVertexArrays(1, &_skyVao);
    _gl.DeleteVertexArrays(1, &_blobVao);
}

SceneRenderer::LitProgram SceneRenderer::MakeLit(const char* name, const std::string& defines) const {
    LitProgram p;
    p.program = std::make_unique<ShaderProgram>(_gl, name, defines + LitVertex, defines + LitFragment);
    p.uViewProj = p.program->Uniform("uViewProj");
    p.uLight = p.program->Uniform("uLight");
    p.uCamera = p.program->Uniform("uCamera");
    p.uFog = p.program->Uniform("uFog");
    if (!defines.empty()) p.uInlay = p.program->Uniform("uInlay");
    return p;
}

Camera* SceneRenderer::FindMainCamera(const SceneSystem& scenes) {
    std::vector<Camera*> cameras;
    scenes.FindObjectsOfType(cameras);
    return MainCameraOf(cameras);
}

Camera* SceneRenderer::MainCameraOf(const std::vector<Camera*>& cameras) {
    Camera* any = nullptr;
    for (Camera* c : cameras) {
        if (!c->IsActiveAndEnabled()) continue;
        if (c->GetGameObject().CompareTag("MainCamera")) return c;
        if (!any) any = c;
    }
    return any;
}

glm::mat4 SceneRenderer::Projection(const Camera& camera, float aspect) {
    if (camera.Orthographic()) {
        const float h = camera.OrthographicSize(), w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, camera.NearClipPlane(), camera.FarClipPlane());
    }
    return glm::perspectiveLH_NO(camera.FieldOfView() * Math::Deg2Rad, aspect, camera.NearClipPlane(),
                                 camera.FarClipPlane());
}

SceneStats SceneRenderer::Draw(const SceneSystem& scenes, int width, int height) {
    _finds.Collect(scenes);
    Camera* camera = MainCameraOf(_finds.cameras);
    if (!camera) {
        DrawSky();
        return {};
    }
    return DrawFound(*camera, width, height, true);
}

SceneStats SceneRenderer::DrawView(const SceneSystem& scenes, const Camera& camera, int width, int height) {
    _finds.Collect(scenes);
    return DrawFound(camera, width, height, false);
}

SceneStats SceneRenderer::DrawFound(const Camera& cameraRef, int width, int height, bool mainView) {
    SceneStats stats;
    const Camera* camera = &cameraRef;
    stats.hasCamera = true;
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    const glm::mat4 viewProj = Projection(*camera, aspect) * camera->ViewMatrix();
    const Vector3 eye = camera->GetTransform().Position();
    const float fogEnd = std::min(camera->FarClipPlane(), 160.0f);

    _renderers = _finds.meshes;
    std::erase_if(_renderers, [](MeshRenderer* r) { return !r->Enabled() || r->Mesh() == PrimitiveMesh::None || r->GetColor().a <= 0; });

    _models.clear();
    _bounds.clear();
    for (MeshRenderer* r : _renderers) {
        _models.push_back(r->GetTransform().LocalToWorldMatrix());
        _bounds.push_back(WorldBounds<Box3>(*r, _models.back()));
    }

    // Opaque first, in groups of one mesh at one detail that are each one draw call, then
    // see-through ones far to near over them. A software rasteriser pays for every vertex
    // and every shaded fragment, so meshes out of view are left out, small round ones are
    // drawn coarser, closed ones lose their back faces, each group goes near to far and
    // the wide flat meshes (ground, quads) come last: hidden fragments then fail the depth
    // test before they are shaded.
    const std::array<glm::vec4, 6> frustum = FrustumPlanes(viewProj);
    // Screen pixels per world unit at distance 1 (perspective) or at any distance (orthographic).
    const float pixelsPerUnit = static_cast<float>(height) * 0.5f /
                                (camera->Orthographic() ? camera->OrthographicSize()
                                                        : std::tan(camera->FieldOfView() * 0.5f * Math::Deg2Rad));
    _transparent.clear();
    _opaque.clear();
    for (size_t i = 0; i < _renderers.size(); ++i) {
        const Box3& b = _bounds[i];
        const Vector3 centre = (b.lo + b.hi) * 0.5f;
        const float radius = glm::length(b.hi - b.lo) * 0.5f;
        if (!InsideFrustum(frustum, centre, radius)) continue;
        const float distance = glm::length(Vector3(_models[i][3]) - eye);
        if (_renderers[i]->GetColor().a < 1) {
            _transparent.emplace_back(distance, i);
            continue;
        }
        const PrimitiveMesh mesh = _renderers[i]->Mesh();
        const bool closed = mesh != PrimitiveMesh::Plane && mesh != PrimitiveMesh::Quad;
        const float onScreen = radius * pixelsPerUnit / (camera->Orthographic() ? 1.0f : std::max(distance, 1e-3f));
        DrawGroup group;
        group.mesh = mesh;
        const bool round = mesh == PrimitiveMesh::Sphere || mesh == PrimitiveMesh::Cylinder ||
                           mesh == PrimitiveMesh::Capsule || mesh == PrimitiveMesh::Chip;
        group.detail = !round || onScreen >= MediumDetailPixels ? MeshDetail::Full
                       : onScreen >= LowDetailPixels             ? MeshDetail::Medium
                                                                 : MeshDetail::Low;
        // A mirrored copy turns its faces inside out: draw it from both sides.
        const glm::mat3 turn(_models[i]);
        const float determinant = glm::determinant(turn);
        group.cullBack = closed && determinant > 0;
        if (group.cullBack && !camera->Orthographic() &&
            (mesh == PrimitiveMesh::Cylinder || mesh == PrimitiveMesh::Chip))
            group.faces = EndFacesSeen(turn, determinant, eye - Vector3(_models[i][3]));
        _opaque.push_back({group, distance, i});
    }
    std::sort(_transparent.begin(), _transparent.end(), [](auto& a, auto& b) { return a.first > b.first; });
    // A large pass goes to the rasteriser in two parts: the boxes and flat meshes first,
    // which cover most of the screen in few triangles, so its threads shade them while the
    // round meshes' many copies are worked out. The ground then shades some fragments the
    // round meshes cover; the threads would be idle otherwise.
    const bool handOver = mainView && _opaque.size() >= HandOverCopies;
    std::sort(_opaque.begin(), _opaque.end(), [handOver](const Opaque& a, const Opaque& b) {
        const int ra = a.group.Rank(handOver), rb = b.group.Rank(handOver);
        return ra != rb ? ra < rb : a.distance < b.distance;
    });
    _instances.resize(_opaque.size() + _transparent.size());
    auto fill = [&](size_t slot, size_t i) {
        MeshInstance& m = _instances[slot];
        const glm::mat4& model = _models[i];
        const glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
        const Color& c = _renderers[i]->GetColor();
        const Color& inlay = _renderers[i]->InlayColor();
        std::copy_n(glm::value_ptr(model), 16, m.model);
        std::copy_n(glm::value_ptr(normal), 9, m.normal);
        m.color[0] = c.r, m.color[1] = c.g, m.color[2] = c.b, m.color[3] = c.a;
        m.inlay[0] = inlay.r, m.inlay[1] = inlay.g, m.inlay[2] = inlay.b, m.inlay[3] = inlay.a;
    };
    for (size_t o = 0; o < _opaque.size(); ++o) fill(o, _opaque[o].index);
    const size_t opaqueCount = _opaque.size();
    for (size_t t = 0; t < _transparent.size(); ++t) fill(opaqueCount + t, _transparent[t].second);

    _gl.Enable(GL_DEPTH_TEST);
    _gl.DepthFunc(GL_LEQUAL);
    _gl.DepthMask(GL_TRUE);
    _gl.Disable(GL_BLEND);
    // The meshes are wound counter-clockwise in a right-handed sense; seen through the
    // left-handed camera their front faces turn clockwise on screen.
    _gl.FrontFace(GL_CW);
    _gl.CullFace(GL_BACK);
    // Each lit program gets this frame's uniforms when it is first used.
    _lit.ready = _chipLit.ready = false;
    const LitProgram* current = nullptr;
    auto use = [&](LitProgram& p) {
        if (current == &p) return;
        current = &p;
        p.program->Use();
        if (p.ready) return;
        p.ready = true;
        _gl.UniformMatrix4fv(p.uViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        _gl.Uniform3f(p.uLight, LightDirection.x, LightDirection.y, LightDirection.z);
        _gl.Uniform3f(p.uCamera, eye.x, eye.y, eye.z);
        _gl.Uniform4f(p.uFog, SkyHorizon.r, SkyHorizon.g, SkyHorizon.b, fogEnd);
        if (p.uInlay >= 0)
            _gl.Uniform2f(p.uInlay, ChipInlayInner * ChipInlayInner, ChipInlayOuter * ChipInlayOuter);
    };
    if (!_instances.empty()) {
        _gl.BindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
        _gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instances.size() * sizeof(MeshInstance)),
                       _instances.data(), GL_STREAM_DRAW);
    }
    auto drawCopies = [&](const DrawGroup& group, size_t first, size_t count) {
        use(group.mesh == PrimitiveMesh::Chip ? _chipLit : _lit);
        if (group.cullBack) _gl.Enable(GL_CULL_FACE);
        else _gl.Disable(GL_CULL_FACE);
        _meshes.DrawInstanced(group.mesh, group.detail, group.faces, _instanceVbo,
                              static_cast<GLintptr>(first * sizeof(MeshInstance)), static_cast<GLsizei>(count));
        stats.meshes += static_cast<int>(count);
    };
    for (size_t o = 0; o < opaqueCount;) {
        size_t end = o + 1;
        while (end < opaqueCount && _opaque[end].group == _opaque[o].group) ++end;
        // No other flush between groups: each one would make a software rasteriser close
        // its frame of work and bin every tile again for the next.
        drawCopies(_opaque[o].group, o, end - o);
        if (handOver && end < opaqueCount && _opaque[o].group.BoxOrFlat() && !_opaque[end].group.BoxOrFlat())
            _gl.Flush();
        o = end;
    }
    _gl.Disable(GL_CULL_FACE);
    DrawSky();
    // A software rasteriser starts only once it is handed work: handed the opaque pass
    // here, its threads shade it while the shadows, labels and UI are worked out, instead
    // of after them. Only for a large pass (a small one gains less than the extra frames
    // of work cost the rasteriser), and not for a view inside the UI, which would split
    // the UI's own.
    if (handOver) _gl.Flush();

    // Blob shadows: each caster darkens the highest surface under its centre.
    _blobs.clear();
    IndexSurfaces();
    for (size_t i = 0; i < _renderers.size(); ++i) {
        MeshRenderer& caster = *_renderers[i];
        if (!caster.CastShadows() || caster.Mesh() == PrimitiveMesh::Plane || caster.Mesh() == PrimitiveMesh::Quad) continue;
        const Box3& cb = _bounds[i];
        const Vector3 centre = (cb.lo + cb.hi) * 0.5f;
        const float footprint = std::max(cb.hi.x - cb.lo.x, cb.hi.z - cb.lo.z);
        // A round blob stands for a compact caster; the road and its rails cast none.
        if (footprint > MaxBlobCasterWidth) continue;
        const float radius = footprint * 0.62f;
        float best = -1e30f;
        // Only the surfaces whose ground plan holds the caster's centre can catch its shadow.
        ForEachSurfaceAt(centre.x, centre.z, [&](size_t j) {
            if (j == i) return;
            const Box3& rb = _bounds[j];
            if (rb.hi.y > cb.lo.y + 0.05f || rb.hi.y <= best) return;
            if (centre.x < rb.lo.x || centre.x > rb.hi.x || centre.z < rb.lo.z || centre.z > rb.hi.z) return;
            // Only surfaces wider than the caster catch its shadow.
            if ((rb.hi.x - rb.lo.x) * (rb.hi.z - rb.lo.z) < radius * radius) return;
            best = rb.hi.y;
        });
        if (best < -1e29f) continue;
        const float height = cb.lo.y - best;
        const float strength = 0.42f * Math::Clamp01(1.0f - height / 6.0f);
        if (strength <= 0.01f) continue;
        const Blob blob{centre.x, best + 0.015f, centre.z, radius * (1.0f + height * 0.08f), strength};
        const Vector3 at{blob.x, blob.y, blob.z};
        if (!InsideFrustum(frustum, at, blob.radius)) continue;
        _blobs.push_back(blob);
    }
    stats.shadows = static_cast<int>(_blobs.size());
    DrawBlobs(viewProj);

    if (!_transparent.empty()) {
        current = nullptr;  // the sky and the shadows used programs of their own
        _gl.Enable(GL_BLEND);
        _gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        _gl.DepthMask(GL_FALSE);
        for (size_t t = 0; t < _transparent.size(); ++t)
            drawCopies({_renderers[_transparent[t].second]->Mesh(), MeshDetail::Full, false}, opaqueCount + t, 1);
        _gl.DepthMask(GL_TRUE);
    }
    const ParticleRenderer::Stats particles =
        _particles->Draw(_finds.emitters, viewProj, camera->GetTransform().Right(), camera->GetTransform().Up());
    stats.particles = particles.particles;
    stats.particleDrawCalls = particles.drawCalls;
    _gl.Disable(GL_DEPTH_TEST);

    // World labels: projected to the screen, sized by their distance, far ones first.
    std::vector<std::pair<float, TextLabel*>> visible;
    for (TextLabel* l : _finds.labels) {
        if (!l->Enabled() || l->Space() != TextSpace::World || l->Text().empty()) continue;
        const glm::vec4 clip = viewProj * glm::vec4(l->GetTransform().Position(), 1);
        if (clip.w <= 0.01f) continue;
        if (l->OneSided() && Facing(*l, eye) <= OneSidedHidden) continue;
        visible.emplace_back(clip.w, l);
    }
    std::sort(visible.begin(), visible.end(), [](auto& a, auto& b) { return a.first > b.first; });
    _gl.Enable(GL_BLEND);
    _gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _painter.Begin(width, height);
    for (auto& [w, l] : visible) {
        const glm::vec4 clip = viewProj * glm::vec4(l->GetTransform().Position(), 1);
        const float sx = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width);
        const float sy = (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(height);
        // A world label's font size is tenths of a world unit, scaled with its object.
        const float worldHeight = l->FontSize() * 0.1f * std::fabs(l->GetTransform().LossyScale().y);
        const float viewHeight = camera->Orthographic() ? 2 * camera->OrthographicSize()
                                                        : 2 * w * std::tan(camera->FieldOfView() * 0.5f * Math::Deg2Rad);
        const float pixels = worldHeight / viewHeight * static_cast<float>(height);
        if (pixels < 2) continue;
        TextStyle style;
        style.rect = {sx - 2000, sy - pixels, 4000, pixels * 2};
        style.size = pixels;
        style.unitScale = pixels / std::max(l->FontSize(), 1.0f);
        style.color = l->GetColor();
        if (l->OneSided())
            style.color.a *= Math::Clamp01((Facing(*l, eye) - OneSidedHidden) / (OneSidedFull - OneSidedHidden));
        style.wrap = false;
        style.shadow = true;
        // Value labels float over the white road and the pale sky: a dark rim keeps them legible on both.
        style.outline = std::max(1.5f, pixels * 0.07f);
        style.outlineColor = l->OutlineColor().WithAlpha(l->OutlineColor().a * l->Alpha());
        _text.Draw(l->Runs(), style);
        ++stats.labels;
    }
    _painter.End();
    return stats;
}

// Every bound's ground plan into the cells of a grid it covers; one that covers many
// cells (the road, the ground) goes on a list every lookup reads.
void SceneRenderer::IndexSurfaces() {
    _cellEntries.clear();
    _wideSurfaces.clear();
    constexpr float MaxCoord = 1e6f;
    for (size_t j = 0; j < _bounds.size(); ++j) {
        const Box3& b = _bounds[j];
        const float x0 = std::floor(b.lo.x / SurfaceCell), x1 = std::floor(b.hi.x / SurfaceCell);
        const float z0 = std::floor(b.lo.z / SurfaceCell), z1 = std::floor(b.hi.z / SurfaceCell);
        const bool inRange = std::fabs(x0) < MaxCoord && std::fabs(x1) < MaxCoord && std::fabs(z0) < MaxCoord &&
                             std::fabs(z1) < MaxCoord;
        if (!inRange || (x1 - x0 + 1) * (z1 - z0 + 1) > MaxSurfaceCells) {
            _wideSurfaces.push_back(j);
            continue;
        }
        for (int x = static_cast<int>(x0); x <= static_cast<int>(x1); ++x)
            for (int z = static_cast<int>(z0); z <= static_cast<int>(z1); ++z) _cellEntries.push_back({CellKey(x, z), j});
    }
    std::sort(_cellEntries.begin(), _cellEntries.end(),
              [](const CellEntry& a, const CellEntry& b) { return a.key != b.key ? a.key < b.key : a.index < b.index; });
}

uint64_t SceneRenderer::CellKey(int x, int z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
}

template <typename F>
void SceneRenderer::ForEachSurfaceAt(float x, float z, F&& visit) const {
    for (size_t j : _wideSurfaces) visit(j);
    const float cx = std::floor(x / SurfaceCell), cz = std::floor(z / SurfaceCell);
    if (!(std::fabs(cx) < 1e6f && std::fabs(cz) < 1e6f)) return;  // only wide surfaces reach that far
    const uint64_t key = CellKey(static_cast<int>(cx), static_cast<int>(cz));
    auto it = std::lower_bound(_cellEntries.begin(), _cellEntries.end(), key,
                               [](const CellEntry& e, uint64_t k) { return e.key < k; });
    for (; it != _cellEntries.end() && it->key == key; ++it) visit(it->index);
}

void SceneRenderer::DrawSky() {
    _gl.Enable(GL_DEPTH_TEST);
    _gl.DepthFunc(GL_LEQUAL);
    _gl.DepthMask(GL_FALSE);
    _gl.Disable(GL_BLEND);
    _sky->Use();
    _gl.Uniform3f(_uSkyHorizon, SkyHorizon.r, SkyHorizon.g, SkyHorizon.b);
    _gl.Uniform3f(_uSkyTop, SkyTop.r, SkyTop.g, SkyTop.b);
    _gl.BindVertexArray(_skyVao);
    _gl.DrawArrays(GL_TRIANGLES, 0, 6);
    _gl.BindVertexArray(0);
    _gl.DepthMask(GL_TRUE);
}

void SceneRenderer::DrawBlobs(const glm::mat4& viewProj) {
    if (_blobs.empty()) return;
    _blobVertices.clear();
    for (const Blob& b : _blobs) {
        const std::array<std::array<float, 2>, 6> corners{{{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}}};
        for (const auto& c : corners)
            _blobVertices.insert(_blobVertices.end(),
                                 {b.x + c[0] * b.radius, b.y, b.z + c[1] * b.radius, c[0], c[1], b.strength});
    }
    _blob->Use();
    _gl.UniformMatrix4fv(_uBlobViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    _gl.Enable(GL_BLEND);
    _gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    _gl.DepthMask(GL_FALSE);
    _gl.Enable(GL_POLYGON_OFFSET_FILL);
    _gl.PolygonOffset(-1, -1);
    _gl.BindVertexArray(_blobVao);
    _gl.BindBuffer(GL_ARRAY_BUFFER, _blobVbo);
    _gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_blobVertices.size() * sizeof(float)), _blobVertices.data(),
                   GL_STREAM_DRAW);
    _gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_blobVertices.size() / 6));
    _gl.Disable(GL_POLYGON_OFFSET_FILL);
    _gl.DepthMask(GL_TRUE);
    _gl.Disable(GL_BLEND);
}

}  // namespace Velmora::Render
