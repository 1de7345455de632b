#pragma once
// Batched 2D drawing in screen pixels (origin bottom-left, y up, as the game's screen
// points): coloured and textured rectangles, fans and gradients. Everything drawn
// between Begin and End goes out in as few draw calls as the textures allow.
#include "apps/render/gl_api.h"
#include "apps/render/shader_program.h"
#include "platform/camera/rect.h"
#include "platform/math/color.h"

#include <memory>
#include <vector>

namespace Velmora::Render {

struct Vertex2D {
    float x, y, u, v, r, g, b, a;
};

class Painter2D {
public:
    explicit Painter2D(const GlApi& gl);
    ~Painter2D();
    Painter2D(const Painter2D&) = delete;
    Painter2D& operator=(const Painter2D&) = delete;

    void Begin(int width, int height);
    void End();

    GLuint WhiteTexture() const { return _white; }
    GLuint DiscTexture() const { return _disc; }  // a soft-edged white disc

    void Rect(const Platform::Rect& r, const Platform::Color& c) { TexturedRect(r, {0, 0, 1, 1}, c, _white); }
    // uv is (u0, v0, width, height), v up.
    void TexturedRect(const Platform::Rect& r, const Platform::Rect& uv, const Platform::Color& c, GLuint texture);
    void VerticalGradient(const Platform::Rect& r, const Platform::Color& bottom, const Platform::Color& top);
    // An outline of the given thickness inside the rect.
    void Frame(const Platform::Rect& r, float thickness, const Platform::Color& c);
    // Triangles (three vertices each) with one texture.
    void Triangles(const std::vector<Vertex2D>& vertices, GLuint texture);
    int Width() const { return _width; }
    int Height() const { return _height; }

private:
    void Use(GLuint texture);
    void Flush();

    const GlApi& _gl;
    std::unique_ptr<ShaderProgram> _program;
    GLint _uScreen = -1, _uTexture = -1;
    GLuint _vao = 0, _vbo = 0, _white = 0, _disc = 0;
    GLuint _texture = 0;
    std::vector<Vertex2D> _batch;
    int _width = 1, _height = 1;
};

// A texture from RGBA bytes (rows bottom first is not needed: v follows the bytes' rows).
GLuint CreateTexture(const GlApi& gl, int width, int height, const unsigned char* rgba, bool mipmaps);

}  // namespace Velmora::Render
