/*
 * Builds a GL program from two source strings, or throws an exception that carries the driver's
 * log. The constructor compiles both stages through Compile, links them and drops the stage
 * objects; the destructor deletes the program.
 */
#include "apps/render/shader_program.h"

#include <stdexcept>
#include <vector>

namespace Velmora::Render {

ShaderProgram::ShaderProgram(const GlApi& gl, const std::string& name, const std::string& vertex,
                             const std::string& fragment)
    : _gl(gl), _name(name) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
    _program = _gl.CreateProgram();
    _gl.AttachShader(_program, vs);
    _gl.AttachShader(_program, fs);
    _gl.LinkProgram(_program);
    // GL only flags a shader that is still attached and frees it along with the program, so no
    // stage handle has to be kept.
    _gl.DeleteShader(vs);
    _gl.DeleteShader(fs);
    GLint ok = 0;
    _gl.GetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::vector<char> log(4096);
        _gl.GetProgramInfoLog(_program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        // The destructor does not run for a constructor that throws, so the program is deleted by
        // hand first.
        _gl.DeleteProgram(_program);
        throw std::runtime_error("Shader program '" + _name + "' does not link: " + log.data());
    }
}

ShaderProgram::~ShaderProgram() {
    if (_program) _gl.DeleteProgram(_program);
}

GLuint ShaderProgram::Compile(GLenum stage, const std::string& source) {
    // The header goes first because GLSL accepts a #version line only ahead of all other code.
    const std::string full = _gl.ShaderHeader() + source;
    const char* text = full.c_str();
    const GLuint shader = _gl.CreateShader(stage);
    _gl.ShaderSource(shader, 1, &text, nullptr);
    _gl.CompileShader(shader);
    GLint ok = 0;
    _gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::vector<char> log(4096);
        _gl.GetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        _gl.DeleteShader(shader);
        throw std::runtime_error("Shader program '" + _name + "': the " +
                                 (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 " stage does not compile: " + log.data());
    }
    return shader;
}

}  // namespace Velmora::Render
