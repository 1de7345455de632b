/*
 * Keeps one list of OpenGL entry points and turns it into a class with one function pointer for
 * each. The list is expanded twice, in the class body to declare the pointers and in the
 * constructor to fill them, so the two cannot drift apart. The GLES header is asked for types and
 * constants only, which leaves the pointers as the way to reach GL. A context must exist before a
 * GlApi is built; after that, code calls through the object, as in gl.Clear(mask), and puts
 * ShaderHeader in front of its shader sources.
 */
#pragma once
// The OpenGL functions the renderer uses, loaded by name through the front end's loader
// (SDL_GL_GetProcAddress on the desktop), so the renderer links no GL library and stays
// inside the subset that OpenGL 3.3 core, OpenGL ES 3.0 and WebGL2 share.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include <functional>
#include <string>

namespace Velmora::Render {

// Each row gives the pointer type, the member name and the GL symbol, and X decides what becomes
// of them. The row for Clear turns into a member "PFNGLCLEARPROC Clear = nullptr;" in the class
// and into a lookup of "glClear" in the constructor. To add a function, add one row, with a
// backslash on every row but the last. The type must belong to the symbol, since the constructor
// casts without a check. Every row is mandatory: a function that one of the supported contexts
// lacks would stop the renderer from starting there.
#define VELMORA_GL_FUNCTIONS(X)                                                   \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture, glActiveTexture)                     \
    X(PFNGLATTACHSHADERPROC, AttachShader, glAttachShader)                        \
    X(PFNGLBINDBUFFERPROC, BindBuffer, glBindBuffer)                              \
    X(PFNGLBINDTEXTUREPROC, BindTexture, glBindTexture)                           \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray, glBindVertexArray)               \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer, glBindFramebuffer)               \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate, glBlendFuncSeparate)         \
    X(PFNGLBUFFERDATAPROC, BufferData, glBufferData)                              \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData, glBufferSubData)                     \
    X(PFNGLCLEARPROC, Clear, glClear)                                             \
    X(PFNGLCLEARCOLORPROC, ClearColor, glClearColor)                              \
    X(PFNGLCLEARDEPTHFPROC, ClearDepthf, glClearDepthf)                           \
    X(PFNGLCOMPILESHADERPROC, CompileShader, glCompileShader)                     \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram, glCreateProgram)                     \
    X(PFNGLCREATESHADERPROC, CreateShader, glCreateShader)                        \
    X(PFNGLCULLFACEPROC, CullFace, glCullFace)                                    \
    X(PFNGLFRONTFACEPROC, FrontFace, glFrontFace)                                 \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, glDeleteBuffers)                     \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram, glDeleteProgram)                     \
    X(PFNGLDELETESHADERPROC, DeleteShader, glDeleteShader)                        \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures, glDeleteTextures)                  \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays, glDeleteVertexArrays)      \
    X(PFNGLDEPTHFUNCPROC, DepthFunc, glDepthFunc)                                 \
    X(PFNGLDEPTHMASKPROC, DepthMask, glDepthMask)                                 \
    X(PFNGLDISABLEPROC, Disable, glDisable)                                       \
    X(PFNGLDRAWARRAYSPROC, DrawArrays, glDrawArrays)                              \
    X(PFNGLDRAWELEMENTSPROC, DrawElements, glDrawElements)                        \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced, glDrawElementsInstanced) \
    X(PFNGLENABLEPROC, Enable, glEnable)                                          \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray, glEnableVertexAttribArray) \
    X(PFNGLFINISHPROC, Finish, glFinish)                                          \
    X(PFNGLFLUSHPROC, Flush, glFlush)                                             \
    X(PFNGLGENBUFFERSPROC, GenBuffers, glGenBuffers)                              \
    X(PFNGLGENTEXTURESPROC, GenTextures, glGenTextures)                           \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays, glGenVertexArrays)               \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap, glGenerateMipmap)                  \
    X(PFNGLGETERRORPROC, GetError, glGetError)                                    \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog, glGetProgramInfoLog)         \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv, glGetProgramiv)                        \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog, glGetShaderInfoLog)            \
    X(PFNGLGETSHADERIVPROC, GetShaderiv, glGetShaderiv)                           \
    X(PFNGLGETSTRINGPROC, GetString, glGetString)                                 \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, glGetUniformLocation)      \
    X(PFNGLLINKPROGRAMPROC, LinkProgram, glLinkProgram)                           \
    X(PFNGLPIXELSTOREIPROC, PixelStorei, glPixelStorei)                           \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset, glPolygonOffset)                     \
    X(PFNGLREADPIXELSPROC, ReadPixels, glReadPixels)                              \
    X(PFNGLSCISSORPROC, Scissor, glScissor)                                       \
    X(PFNGLSHADERSOURCEPROC, ShaderSource, glShaderSource)                        \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D, glTexImage2D)                              \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri, glTexParameteri)                     \
    X(PFNGLUNIFORM1FPROC, Uniform1f, glUniform1f)                                 \
    X(PFNGLUNIFORM1IPROC, Uniform1i, glUniform1i)                                 \
    X(PFNGLUNIFORM2FPROC, Uniform2f, glUniform2f)                                 \
    X(PFNGLUNIFORM3FPROC, Uniform3f, glUniform3f)                                 \
    X(PFNGLUNIFORM4FPROC, Uniform4f, glUniform4f)                                 \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv, glUniformMatrix3fv)            \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv, glUniformMatrix4fv)            \
    X(PFNGLUSEPROGRAMPROC, UseProgram, glUseProgram)                              \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor, glVertexAttribDivisor)   \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, glVertexAttribPointer)   \
    X(PFNGLVIEWPORTPROC, Viewport, glViewport)

// Which flavour of context is current: the shaders' version line depends on it.
enum class GlFlavour { DesktopCore, Es };

// The pointers are filled once, in the constructor, which throws if any is missing; an object that
// was built therefore has no null entry and callers need no checks. The members are plain public
// pointers, so they can be called through a const reference, as Font does. Users such as Font keep
// a reference rather than a copy, so the GlApi has to live longer than they do.
class GlApi {
public:
    using Loader = std::function<void*(const char*)>;

    // Loads every function; throws naming the first one the context does not have.
    GlApi(const Loader& loader, GlFlavour flavour);

    // This is what the constructor was told, not something asked of the driver. The caller must
    // pass the flavour of the context it really made, or the shaders get the wrong version line.
    GlFlavour Flavour() const { return _flavour; }
    // The line every shader starts with, for this context.
    std::string ShaderHeader() const;
    // Asks GL anew at each call, so the context must be current; a part that GL does not give
    // reads as "?".
    std::string Describe() const;  // vendor, renderer and version, for logs

// The symbol is not needed for the declaration, but the macro must accept all three columns of a
// row. The null start value matters only while the constructor is still working through the list.
#define VELMORA_GL_MEMBER(type, name, symbol) type name = nullptr;
    // Members are declared in the order of the rows, and each has the GL name without its prefix.
    // Both helper macros are undefined right after use; the list itself stays defined for
    // gl_api.cpp.
    VELMORA_GL_FUNCTIONS(VELMORA_GL_MEMBER)
#undef VELMORA_GL_MEMBER

private:
    // Set before the functions are loaded and not changed by any method here, so ShaderHeader
    // returns the same text for the object's whole life.
    GlFlavour _flavour;
};

}  // namespace Velmora::Render
