/*
 * Fills the function table when the object is built, and offers two strings that depend on the
 * context.
 */
#include "apps/render/gl_api.h"

#include <stdexcept>

namespace Velmora::Render {

GlApi::GlApi(const Loader& loader, GlFlavour flavour) : _flavour(flavour) {
#define VELMORA_GL_LOAD(type, name, symbol)                                                          \
    name = reinterpret_cast<type>(loader(#symbol));                                                  \
    if (!name) throw std::runtime_error("OpenGL function " #symbol " is missing from the context");
    // One load and one check per table row, so the first missing function ends construction.
    VELMORA_GL_FUNCTIONS(VELMORA_GL_LOAD)
#undef VELMORA_GL_LOAD
}

std::string GlApi::ShaderHeader() const {
    // GLSL ES gives fragment shaders no default float precision, so it is set here.
    if (_flavour == GlFlavour::Es) return "#version 300 es\nprecision mediump float;\n";
    return "#version 330 core\n";
}

std::string GlApi::Describe() const {
    auto text = [this](GLenum what) {
        const GLubyte* s = GetString(what);
        // GetString returns null on an error, which std::string must not be given.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VENDOR) + " | " + text(GL_RENDERER) + " | " + text(GL_VERSION);
}

}  // namespace Velmora::Render
