/*
 * Turns live particles into textured quads and draws them in one batch per material. Draw picks
 * the emitters, Append writes six world-space vertices per visible particle into the list of its
 * material, and Draw then sends each non-empty list through the one shared vertex buffer with the
 * texture Shape made for that material. The lists outlive the frame, so they have to be cleared
 * before the first Append. Nothing is sorted by depth: particles blend in emitter order within a
 * material, and materials in index order.
 */
#include "apps/render/particle_renderer.h"

#include "apps/render/painter_2d.h"
#include "platform/particles/particle_emitter.h"
#include "platform/scene/scene_system.h"
#include "platform/scene/transform.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Velmora::Render {

using namespace Platform;

namespace {
const char* VertexSource = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
const char* FragmentSource = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    if (c.a < 0.01) discard;
    fragColor = c;
}
)";

// The three shapes, white with their coverage in alpha: a soft disc, a square with a
// thin soft rim (confetti), a spark (a bright core with a glow and four short rays).
std::vector<unsigned char> Shape(int material, int n) {
    std::vector<unsigned char> rgba(static_cast<size_t>(n * n * 4), 255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Samples at the pixel's centre, mapped to -1..1, so the shape is symmetric: with n =
            // 64, x = 0 gives about -0.984 and x = 63 gives 0.984.
            const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(n) * 2 - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(n) * 2 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            float a = 0;
            if (material == 0) {
                // Full out to 0.8, then a straight fall to zero at the rim: d = 0.9 gives 0.5.
                a = d >= 1 ? 0.0f : (d < 0.8f ? 1.0f : (1 - d) / 0.2f);
            } else if (material == 1) {
                const float e = std::max(std::fabs(dx), std::fabs(dy));
                a = e >= 1 ? 0.0f : (e < 0.85f ? 1.0f : (1 - e) / 0.15f);
            } else {
                const float glow = std::max(0.0f, 1 - d) * std::max(0.0f, 1 - d);
                // Each ray is a ninth of the half-width to either side of its axis and fades
                // towards its tip: dx = 0.05, dy = 0.5 gives 0.55 * 0.5 = 0.275.
                const float rays = std::max(std::max(0.0f, 1 - std::fabs(dx) * 9) * std::max(0.0f, 1 - std::fabs(dy)),
                                            std::max(0.0f, 1 - std::fabs(dy) * 9) * std::max(0.0f, 1 - std::fabs(dx)));
                a = std::min(1.0f, glow + rays * 0.9f + (d < 0.18f ? 1.0f : 0.0f));
            }
            // Only alpha is written; the colour bytes keep the 255 of the fill, so filtering at
            // the edges blends in no dark fringe.
            rgba[static_cast<size_t>((y * n + x) * 4 + 3)] = static_cast<unsigned char>(Math::Clamp01(a) * 255);
        }
    return rgba;
}
}  // namespace

ParticleRenderer::ParticleRenderer(const GlApi& gl) : _gl(gl) {
    _program = std::make_unique<ShaderProgram>(gl, "particles", VertexSource, FragmentSource);
    _uViewProj = _program->Uniform("uViewProj");
    _uTexture = _program->Uniform("uTexture");
    _gl.GenVertexArrays(1, &_vao);
    _gl.BindVertexArray(_vao);
    _gl.GenBuffers(1, &_vbo);
    // Must be bound before the pointers below, since each one records the buffer bound at that
    // moment in the vertex array.
    _gl.BindBuffer(GL_ARRAY_BUFFER, _vbo);
    _gl.EnableVertexAttribArray(0);
    _gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, x)));
    _gl.EnableVertexAttribArray(1);
    _gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, u)));
    _gl.EnableVertexAttribArray(2);
    _gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, r)));
    _gl.BindVertexArray(0);
    constexpr int N = 64;
    for (int m = 0; m < MaterialCount; ++m) {
        const auto pixels = Shape(m, N);
        _textures[static_cast<size_t>(m)] = CreateTexture(_gl, N, N, pixels.data(), true);
        // Room for 1024 quads per material before a list has to grow.
        _vertices[static_cast<size_t>(m)].reserve(6 * 1024);
    }
}

// Needs the GL context still current.
ParticleRenderer::~ParticleRenderer() {
    for (GLuint t : _textures) _gl.DeleteTextures(1, &t);
    _gl.DeleteBuffers(1, &_vbo);
    _gl.DeleteVertexArrays(1, &_vao);
}

void ParticleRenderer::Append(const ParticleEmitter& emitter, const Vector3& right, const Vector3& up) {
    // A material past the last one is drawn as the last, which keeps the index inside both arrays.
    const size_t m = std::min(static_cast<size_t>(emitter.Material()), static_cast<size_t>(MaterialCount - 1));
    std::vector<Vertex>& out = _vertices[m];
    const bool local = emitter.Space() == ParticleSpace::Local;
    const glm::mat4 toWorld = local ? emitter.GetTransform().LocalToWorldMatrix() : glm::mat4(1);
    for (const Particle& p : emitter.Particles()) {
        const float half = emitter.SizeAt(p) * 0.5f;
        const Color c = emitter.ColorAt(p);
        // Skipped particles still count in the stats, which add up whole emitters.
        if (half <= 0 || c.a <= 0.004f) continue;
        // Only the centre goes through the emitter's matrix, so its scale and turn leave the
        // quad's size and facing alone.
        const Vector3 centre = local ? Vector3(toWorld * glm::vec4(p.position, 1)) : p.position;
        const float a = p.rotation * Math::Deg2Rad, cs = std::cos(a), sn = std::sin(a);
        // Turns the camera's axes within their own plane, so the quad keeps facing the eye: at 90
        // degrees r points along up and u along -right.
        const Vector3 r = (right * cs + up * sn) * half;
        const Vector3 u = (up * cs - right * sn) * half;
        auto vertex = [&](const Vector3& at, float tu, float tv) { return Vertex{at.x, at.y, at.z, tu, tv, c.r, c.g, c.b, c.a}; };
        const Vertex v0 = vertex(centre - r - u, 0, 0), v1 = vertex(centre + r - u, 1, 0), v2 = vertex(centre + r + u, 1, 1),
                     v3 = vertex(centre - r + u, 0, 1);
        out.insert(out.end(), {v0, v1, v2, v0, v2, v3});
    }
}

ParticleRenderer::Stats ParticleRenderer::Draw(const std::vector<ParticleEmitter*>& emitters, const glm::mat4& viewProj, const Vector3& right,
                                               const Vector3& up) {
    Stats stats;
    for (auto& v : _vertices) v.clear();
    for (const ParticleEmitter* e : emitters) {
        if (!e->IsActiveAndEnabled() || e->ParticleCount() == 0) continue;
        if (e->Space() == ParticleSpace::Ui) continue;  // drawn by the UI pass, over the 3D view
        stats.particles += e->ParticleCount();
        Append(*e, right, up);
    }
    // Leaves before any GL state is touched.
    if (stats.particles == 0) return stats;
    _gl.Enable(GL_DEPTH_TEST);
    _gl.DepthFunc(GL_LEQUAL);
    _gl.DepthMask(GL_FALSE);
    _gl.Disable(GL_CULL_FACE);
    _gl.Enable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
    // 0.5 = 1.
    _gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _program->Use();
    _gl.UniformMatrix4fv(_uViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    _gl.Uniform1i(_uTexture, 0);
    _gl.ActiveTexture(GL_TEXTURE0);
    _gl.BindVertexArray(_vao);
    // The vertex array does not hold this binding, and BufferData below writes to whatever is
    // bound here.
    _gl.BindBuffer(GL_ARRAY_BUFFER, _vbo);
    for (size_t m = 0; m < _vertices.size(); ++m) {
        const std::vector<Vertex>& v = _vertices[m];
        if (v.empty()) continue;
        _gl.BindTexture(GL_TEXTURE_2D, _textures[m]);
        _gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(), GL_STREAM_DRAW);
        _gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
        ++stats.drawCalls;
    }
    _gl.BindVertexArray(0);
    // Later depth writes and depth clears need the mask back on; blending and the depth test stay
    // enabled for the caller.
    _gl.DepthMask(GL_TRUE);
    return stats;
}

}  // namespace Velmora::Render
