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
const char* LitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in mat3 aNormalMatrix;
layout(location = 9) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
flat out vec4 vColor;
void main() {
    vec4 world = aModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = aNormalMatrix * aNormal;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";
const char* LitFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
flat in vec4 vColor;
uniform vec3 uLight;   // the direction the light travels
uniform vec3 uCamera;
uniform vec4 uFog;     // colour, and the distance where the fog is full
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = uCamera - vWorld;
    // Both faces of planes and quads are lit as seen.
    if (dot(n, toEye) < 0.0) n = -n;
    float diffuse = max(dot(n, -uLight), 0.0);
    vec3 ambient = mix(vec3(0.42, 0.40, 0.46), vec3(0.62, 0.66, 0.74), n.y * 0.5 + 0.5);
    float distance = length(toEye);
    float facing = 1.0 - max(dot(n, toEye) / max(distance, 1e-6), 0.0);
    float rim = facing * facing * facing * 0.12;
    vec3 lit = vColor.rgb * (ambient + vec3(1.0, 0.97, 0.9) * diffuse * 0.62) + vec3(rim);
    float fog = clamp((distance - uFog.w * 0.45) / (uFog.w * 0.55), 0.0, 1.0);
    fragColor = vec4(mix(lit, uFog.rgb, fog * fog), vColor.a);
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
}  // namespace

SceneRenderer::SceneRenderer(const GlApi& gl, const MeshLibrary& meshes, Painter2D& painter, TextPainter& text)
    : _gl(gl), _meshes(meshes), _painter(painter), _text(text) {
    _lit = std::make_unique<ShaderProgram>(gl, "lit mesh", LitVertex, LitFragment);
    _uViewProj = _lit->Uniform("uViewProj");
    _uLight = _lit->Uniform("uLight");
    _uCamera = _lit->Uniform("uCamera");
    _uFog = _lit->Uniform("uFog");
    _blob = std::make_unique<ShaderProgram>(gl, "blob shadow", BlobVertex, BlobFragment);
    _uBlobViewProj = _blob->Uniform("uViewProj");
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
}

SceneRenderer::~SceneRenderer() {
    _gl.DeleteBuffers(1, &_instanceVbo);
    _gl.DeleteBuffers(1, &_blobVbo);
    _gl.DeleteVertexArrays(1, &_blobVao);
}

Camera* SceneRenderer::FindMainCamera(const SceneSystem& scenes) {
    std::vector<Camera*> cameras;
    scenes.FindObjectsOfType(cameras);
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
    SceneStats stats;
    // The sky first: a gradient from the horizon up, behind everything.
    _painter.Begin(width, height);
    _painter.VerticalGradient({0, 0, static_cast<float>(width), static_cast<float>(height)}, SkyHorizon, SkyTop);
    _painter.End();

    Camera* camera = FindMainCamera(scenes);
    if (!camera) return stats;
    stats.hasCamera = true;
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    const glm::mat4 viewProj = Projection(*camera, aspect) * camera->ViewMatrix();
    const Vector3 eye = camera->GetTransform().Position();
    const float fogEnd = std::min(camera->FarClipPlane(), 160.0f);

    _renderers.clear();
    scenes.FindObjectsOfType(_renderers);
    std::erase_if(_renderers, [](MeshRenderer* r) { return !r->Enabled() || r->Mesh() == PrimitiveMesh::None || r->GetColor().a <= 0; });

    _models.clear();
    for (MeshRenderer* r : _renderers) _models.push_back(r->GetTransform().LocalToWorldMatrix());

    // Opaque first, grouped by mesh, then see-through ones far to near over them. A
    // software rasteriser pays for every shaded fragment, so each group goes near to far
    // and the wide flat meshes (ground, quads) come last: hidden fragments then fail the
    // depth test before they are shaded.
    constexpr size_t MeshKinds = 7;
    static constexpr std::array<int, MeshKinds> GroupRank{0, 3, 0, 2, 1, 5, 4};  // None, Box, Sphere, Cylinder, Capsule, Plane, Quad
    std::array<size_t, MeshKinds> groupStart{}, groupCount{};
    _transparent.clear();
    _opaque.clear();
    for (size_t i = 0; i < _renderers.size(); ++i) {
        const float distance = glm::length(Vector3(_models[i][3]) - eye);
        if (_renderers[i]->GetColor().a < 1) {
            _transparent.emplace_back(distance, i);
        } else {
            const size_t kind = static_cast<size_t>(_renderers[i]->Mesh()) % MeshKinds;
            ++groupCount[kind];
            _opaque.push_back({GroupRank[kind], distance, i});
        }
    }
    std::sort(_transparent.begin(), _transparent.end(), [](auto& a, auto& b) { return a.first > b.first; });
    std::sort(_opaque.begin(), _opaque.end(), [](const Opaque& a, const Opaque& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.distance < b.distance;
    });
    _instances.resize(_renderers.size());
    auto fill = [&](size_t slot, size_t i) {
        MeshInstance& m = _instances[slot];
        const glm::mat4& model = _models[i];
        const glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
        const Color& c = _renderers[i]->GetColor();
        std::copy_n(glm::value_ptr(model), 16, m.model);
        std::copy_n(glm::value_ptr(normal), 9, m.normal);
        m.color[0] = c.r, m.color[1] = c.g, m.color[2] = c.b, m.color[3] = c.a;
    };
    for (size_t o = 0; o < _opaque.size(); ++o) {
        fill(o, _opaque[o].index);
        const size_t kind = static_cast<size_t>(_renderers[_opaque[o].index]->Mesh()) % MeshKinds;
        if (o == 0 || _renderers[_opaque[o - 1].index]->Mesh() != _renderers[_opaque[o].index]->Mesh()) groupStart[kind] = o;
    }
    const size_t opaqueCount = _opaque.size();
    for (size_t t = 0; t < _transparent.size(); ++t) fill(opaqueCount + t, _transparent[t].second);

    _gl.Enable(GL_DEPTH_TEST);
    _gl.DepthFunc(GL_LEQUAL);
    _gl.DepthMask(GL_TRUE);
    _gl.Disable(GL_BLEND);
    _gl.Disable(GL_CULL_FACE);
    _lit->Use();
    _gl.UniformMatrix4fv(_uViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    _gl.Uniform3f(_uLight, LightDirection.x, LightDirection.y, LightDirection.z);
    _gl.Uniform3f(_uCamera, eye.x, eye.y, eye.z);
    _gl.Uniform4f(_uFog, SkyHorizon.r, SkyHorizon.g, SkyHorizon.b, fogEnd);
    if (!_instances.empty()) {
        _gl.BindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
        _gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instances.size() * sizeof(MeshInstance)),
                       _instances.data(), GL_STREAM_DRAW);
    }
    auto drawCopies = [&](PrimitiveMesh mesh, size_t first, size_t count) {
        _meshes.DrawInstanced(mesh, _instanceVbo, static_cast<GLintptr>(first * sizeof(MeshInstance)),
                              static_cast<GLsizei>(count));
        stats.meshes += static_cast<int>(count);
    };
    for (size_t o = 0; o < opaqueCount;) {
        const PrimitiveMesh mesh = _renderers[_opaque[o].index]->Mesh();
        const size_t kind = static_cast<size_t>(mesh) % MeshKinds;
        drawCopies(mesh, groupStart[kind], groupCount[kind]);
        o += groupCount[kind];
    }

    // Blob shadows: each caster darkens the highest surface under its centre.
    _blobs.clear();
    _bounds.clear();
    for (size_t i = 0; i < _renderers.size(); ++i) _bounds.push_back(WorldBounds<Box3>(*_renderers[i], _models[i]));
    for (size_t i = 0; i < _renderers.size(); ++i) {
        MeshRenderer& caster = *_renderers[i];
        if (!caster.CastShadows() || caster.Mesh() == PrimitiveMesh::Plane || caster.Mesh() == PrimitiveMesh::Quad) continue;
        const Box3& cb = _bounds[i];
        const Vector3 centre = (cb.lo + cb.hi) * 0.5f;
        const float radius = std::max(cb.hi.x - cb.lo.x, cb.hi.z - cb.lo.z) * 0.62f;
        float best = -1e30f;
        for (size_t j = 0; j < _renderers.size(); ++j) {
            if (j == i) continue;
            const Box3& rb = _bounds[j];
            if (rb.hi.y > cb.lo.y + 0.05f || rb.hi.y <= best) continue;
            if (centre.x < rb.lo.x || centre.x > rb.hi.x || centre.z < rb.lo.z || centre.z > rb.hi.z) continue;
            // Only surfaces wider than the caster catch its shadow.
            if ((rb.hi.x - rb.lo.x) * (rb.hi.z - rb.lo.z) < radius * radius) continue;
            best = rb.hi.y;
        }
        if (best < -1e29f) continue;
        const float height = cb.lo.y - best;
        const float strength = 0.42f * Math::Clamp01(1.0f - height / 6.0f);
        if (strength <= 0.01f) continue;
        _blobs.push_back({centre.x, best + 0.015f, centre.z, radius * (1.0f + height * 0.08f), strength});
    }
    stats.shadows = static_cast<int>(_blobs.size());
    DrawBlobs(viewProj);

    if (!_transparent.empty()) {
        _lit->Use();
        _gl.Enable(GL_BLEND);
        _gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        _gl.DepthMask(GL_FALSE);
        for (size_t t = 0; t < _transparent.size(); ++t)
            drawCopies(_renderers[_transparent[t].second]->Mesh(), opaqueCount + t, 1);
        _gl.DepthMask(GL_TRUE);
    }
    _gl.Disable(GL_DEPTH_TEST);

    // World labels: projected to the screen, sized by their distance, far ones first.
    std::vector<TextLabel*> labels;
    scenes.FindObjectsOfType(labels);
    std::vector<std::pair<float, TextLabel*>> visible;
    for (TextLabel* l : labels) {
        if (!l->Enabled() || l->Space() != TextSpace::World || l->Text().empty()) continue;
        const glm::vec4 clip = viewProj * glm::vec4(l->GetTransform().Position(), 1);
        if (clip.w <= 0.01f) continue;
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
        style.wrap = false;
        style.shadow = true;
        _text.Draw(l->Runs(), style);
        ++stats.labels;
    }
    _painter.End();
    return stats;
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
