#include "apps/desktop/sdl_window.h"

#include <cstring>
#include <stdexcept>

#ifdef VELMORA_SANITIZED
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <vector>
#endif

namespace Velmora::Apps {

namespace {
void Attributes(bool es) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

#ifdef VELMORA_SANITIZED
// The leak check runs at exit, after SDL has unloaded the GL driver: what the driver keeps
// in its own globals for the life of the process would then look leaked, from a library no
// longer there to name. Sanitized builds keep every library that opening GL brought in.
std::vector<std::string> LoadedLibraries() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name) static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    return names;
}
void KeepLoadedSince(const std::vector<std::string>& before) {
    for (const std::string& name : LoadedLibraries())
        if (std::find(before.begin(), before.end(), name) == before.end())
            dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);  // the handle is never closed
}
#endif
}  // namespace

SdlWindow::SdlWindow(const std::string& title, int width, int height) {
    // Mouse drags are mapped to touches by the front end itself; SDL must not also turn
    // real touches into mouse events, or every touch would arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
#ifdef VELMORA_SANITIZED
    const std::vector<std::string> librariesBefore = LoadedLibraries();
#endif
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("Cannot start SDL's video: ") + SDL_GetError());
    const char* driver = SDL_GetCurrentVideoDriver();
    _offscreen = driver && std::strcmp(driver, "offscreen") == 0;
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    for (bool es : {false, true}) {
        Attributes(es);
        _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!_window) continue;
        _context = SDL_GL_CreateContext(_window);
        if (_context) {
            _flavour = es ? Render::GlFlavour::Es : Render::GlFlavour::DesktopCore;
            break;
        }
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (!_context) {
        const std::string why = SDL_GetError();
        SDL_Quit();
        throw std::runtime_error("No OpenGL 3.3 core or ES 3.0 context on the '" + std::string(driver ? driver : "?") +
                                 "' video driver: " + why);
    }
    SDL_GL_MakeCurrent(_window, _context);
#ifdef VELMORA_SANITIZED
    KeepLoadedSince(librariesBefore);
#endif
    // Vsync keeps a window at the display's rate; offscreen there is nothing to wait for.
    if (!_offscreen) SDL_GL_SetSwapInterval(1);
}

SdlWindow::~SdlWindow() {
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    SDL_Quit();
}

void SdlWindow::Size(int& width, int& height) const { SDL_GetWindowSize(_window, &width, &height); }
void SdlWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(_window, &width, &height); }

}  // namespace Velmora::Apps
