#pragma once
// Draws the live particles of every active emitter as quads that face the camera, sized
// and coloured by their age, depth tested against the meshes but not writing depth, so
// that sparks behind the slot machine are hidden and those in front blend over it. All
// particles of one material go out in one draw call; the vertex lists are reused, so a
// frame with a steady number of particles allocates nothing.
#include "apps/render/gl_api.h"
#include "apps/render/shader_program.h"
#include "platform/math/math.h"

#include <glm/mat4x4.hpp>

#include <array>
#include <memory>
#include <vector>

namespace Velmora::Platform {
class ParticleEmitter;
class SceneSystem;
}  // namespace Velmora::Platform

namespace Velmora::Render {

class ParticleRenderer {
public:
    static constexpr int MaterialCount = 3;  // disc, square, spark

    explicit ParticleRenderer(const GlApi& gl);
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    struct Stats {
        int particles = 0;
        int drawCalls = 0;
    };
    // `right` and `up` are the camera's world axes.
    Stats Draw(const std::vector<Platform::ParticleEmitter*>& emitters, const glm::mat4& viewProj, const Platform::Vector3& right,
               const Platform::Vector3& up);

private:
    struct Vertex {
        float x, y, z, u, v, r, g, b, a;
    };
    void Append(const Platform::ParticleEmitter& emitter, const Platform::Vector3& right, const Platform::Vector3& up);

    const GlApi& _gl;
    std::unique_ptr<ShaderProgram> _program;
    GLint _uViewProj = -1, _uTexture = -1;
    GLuint _vao = 0, _vbo = 0;
    std::array<GLuint, MaterialCount> _textures{};
    std::array<std::vector<Vertex>, MaterialCount> _vertices;
};

}  // namespace Velmora::Render
