/*
 * Collects 2D shapes as triangles in one vertex list and sends them to GL when the texture changes
 * or the frame ends. The shape methods call Use before they append, which flushes what was
 * gathered under another texture, so shapes appear in the order they were called. Plain colours go
 * through the same shader with a white texture. Begin must come before drawing and End after it;
 * blending, depth and viewport state are left to the caller.
 */
#include "apps/render/painter_2d.h"

#include <cmath>
#include <cstddef>

namespace Velmora::Render {

namespace {
// Maps pixels to clip space: on an 800 x 600 screen (0, 0) becomes (-1, -1) and (400, 300) becomes
// (0, 0).
const char* VertexSource = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* FragmentSource = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";
}  // namespace

// The caller owns the returned name and must delete it. The texture stays bound on the active
// unit, and the unpack alignment of 1 stays set.
GLuint CreateTexture(const GlApi& gl, int width, int height, const unsigned char* rgba, bool mipmaps) {
    GLuint t = 0;
    gl.GenTextures(1, &t);
    gl.BindTexture(GL_TEXTURE_2D, t);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        gl.GenerateMipmap(GL_TEXTURE_2D);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        // GL's default minifying filter expects mipmaps; without this line a texture that has none
        // would be incomplete and could not be sampled.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return t;
}

// The vertex array records the layout against _vbo, so Flush can refill that buffer without
// setting the pointers again.
Painter2D::Painter2D(const GlApi& gl) : _gl(gl) {
    _program = std::make_unique<ShaderProgram>(gl, "ui", VertexSource, FragmentSource);
    _uScreen = _program->Uniform("uScreen");
    _uTexture = _program->Uniform("uTexture");
    _gl.GenVertexArrays(1, &_vao);
    _gl.BindVertexArray(_vao);
    _gl.GenBuffers(1, &_vbo);
    _gl.BindBuffer(GL_ARRAY_BUFFER, _vbo);
    _gl.EnableVertexAttribArray(0);
    _gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<const void*>(offsetof(Vertex2D, x)));
    _gl.EnableVertexAttribArray(1);
    _gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<const void*>(offsetof(Vertex2D, u)));
    _gl.EnableVertexAttribArray(2);
    _gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<const void*>(offsetof(Vertex2D, r)));
    _gl.BindVertexArray(0);

    const unsigned char white[4] = {255, 255, 255, 255};
    _white = CreateTexture(_gl, 1, 1, white, false);
    constexpr int N = 64;
    std::vector<unsigned char> disc(N * N * 4, 255);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Pixel centres mapped to -1..1: x = 0 gives -0.984 and x = 63 gives 0.984.
            const float dx = (static_cast<float>(x) + 0.5f) / N * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / N * 2 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Opaque up to 0.92 of the radius, then a linear fade to 0 at the edge: d = 0.96 gives
            // about half coverage. The colour stays white even where alpha is 0, so filtering does
            // not darken the rim.
            const float a = d >= 1 ? 0.0f : (d < 0.92f ? 1.0f : (1 - d) / 0.08f);
            disc[static_cast<size_t>((y * N + x) * 4 + 3)] = static_cast<unsigned char>(a * 255);
        }
    _disc = CreateTexture(_gl, N, N, disc.data(), true);
    // Room for 512 rectangles of six vertices before the list has to grow; clear() keeps that
    // room.
    _batch.reserve(6 * 512);
}

// Only the two textures made here are deleted; those passed to the drawing methods remain their
// owners' business.
Painter2D::~Painter2D() {
    _gl.DeleteTextures(1, &_white);
    _gl.DeleteTextures(1, &_disc);
    _gl.DeleteBuffers(1, &_vbo);
    _gl.DeleteVertexArrays(1, &_vao);
}

// Sizes are held to at least 1 because the vertex shader divides by them. Vertices not yet flushed
// are dropped.
void Painter2D::Begin(int width, int height) {
    _width = width > 0 ? width : 1;
    _height = height > 0 ? height : 1;
    _batch.clear();
    _texture = 0;
}

void Painter2D::End() { Flush(); }

// The batch has a single texture, so the vertices gathered so far must be drawn before _texture
// changes.
void Painter2D::Use(GLuint texture) {
    if (texture != _texture) {
        Flush();
        _texture = texture;
    }
}

void Painter2D::TexturedRect(const Platform::Rect& r, const Platform::Rect& uv, const Platform::Color& c, GLuint texture) {
    // Nothing visible would come of these, and returning before Use also spares a flush for the
    // texture change.
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    Use(texture);
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
    const Vertex2D a{x0, y0, u0, v0, c.r, c.g, c.b, c.a}, b{x1, y0, u1, v0, c.r, c.g, c.b, c.a},
        d{x1, y1, u1, v1, c.r, c.g, c.b, c.a}, e{x0, y1, u0, v1, c.r, c.g, c.b, c.a};
    // Two counter-clockwise triangles sharing the diagonal from bottom left to top right.
    _batch.insert(_batch.end(), {a, b, d, a, d, e});
}

// The colour depends on y alone, so interpolation across the two triangles leaves no visible
// diagonal.
void Painter2D::VerticalGradient(const Platform::Rect& r, const Platform::Color& bottom, const Platform::Color& top) {
    Use(_white);
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    const Vertex2D a{x0, y0, 0, 0, bottom.r, bottom.g, bottom.b, bottom.a},
        b{x1, y0, 1, 0, bottom.r, bottom.g, bottom.b, bottom.a}, d{x1, y1, 1, 1, top.r, top.g, top.b, top.a},
        e{x0, y1, 0, 1, top.r, top.g, top.b, top.a};
    _batch.insert(_batch.end(), {a, b, d, a, d, e});
}

// The side bars stop short of the top and bottom ones, so a translucent colour is not blended
// twice in the corners. For a 100 x 50 rect with t = 2 they are 46 high. When the height is no
// more than 2 * t, TexturedRect discards them.
void Painter2D::Frame(const Platform::Rect& r, float t, const Platform::Color& c) {
    Rect({r.x, r.y, r.width, t}, c);
    Rect({r.x, r.y + r.height - t, r.width, t}, c);
    Rect({r.x, r.y + t, t, r.height - 2 * t}, c);
    Rect({r.x + r.width - t, r.y + t, t, r.height - 2 * t}, c);
}

// The vertex count must be a multiple of three: a leftover vertex would shift the grouping of all
// triangles that follow in the batch.
void Painter2D::Triangles(const std::vector<Vertex2D>& vertices, GLuint texture) {
    Use(texture);
    _batch.insert(_batch.end(), vertices.begin(), vertices.end());
}

void Painter2D::Flush() {
    // Use and End call this with nothing gathered too; no GL state is touched then.
    if (_batch.empty()) return;
    _program->Use();
    _gl.Uniform2f(_uScreen, static_cast<float>(_width), static_cast<float>(_height));
    _gl.Uniform1i(_uTexture, 0);
    _gl.ActiveTexture(GL_TEXTURE0);
    // A texture of 0 falls back to white, which leaves the vertex colours as they are.
    _gl.BindTexture(GL_TEXTURE_2D, _texture ? _texture : _white);
    _gl.BindVertexArray(_vao);
    _gl.BindBuffer(GL_ARRAY_BUFFER, _vbo);
    // A fresh store each flush, so the driver never waits for the previous draw.
    _gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_batch.size() * sizeof(Vertex2D)), _batch.data(),
                   GL_STREAM_DRAW);
    _gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_batch.size()));
    // _texture is kept, so further shapes with the same texture start a new batch without another
    // flush.
    _batch.clear();
}

}  // namespace Velmora::Render
