#pragma once
// A linked vertex + fragment program. The sources are written in the GLSL that desktop
// 3.3 core and ES 3.0 share; the version line comes from the context.
#include "apps/render/gl_api.h"

#include <string>

namespace Velmora::Render {

class ShaderProgram {
public:
    // Throws with the compiler's log and the program's name when a stage fails.
    ShaderProgram(const GlApi& gl, const std::string& name, const std::string& vertex, const std::string& fragment);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const { _gl.UseProgram(_program); }
    GLint Uniform(const char* name) const { return _gl.GetUniformLocation(_program, name); }

private:
    GLuint Compile(GLenum stage, const std::string& source);

    const GlApi& _gl;
    std::string _name;
    GLuint _program = 0;
};

}  // namespace Velmora::Render
