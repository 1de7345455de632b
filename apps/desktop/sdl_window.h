#pragma once
// The SDL window with its OpenGL context: 3.3 core when the driver has it, else ES 3.0.
// Runs without a display through SDL's offscreen driver (SDL_VIDEODRIVER=offscreen).
#include "apps/render/gl_api.h"

#include <SDL.h>

#include <string>

namespace Velmora::Apps {

class SdlWindow {
public:
    // Throws with SDL's reason when no window or context can be had.
    SdlWindow(const std::string& title, int width, int height);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* Handle() const { return _window; }
    SDL_GLContext Context() const { return _context; }
    Render::GlFlavour Flavour() const { return _flavour; }
    bool Offscreen() const { return _offscreen; }
    // Window size in screen points, and the drawable in pixels.
    void Size(int& width, int& height) const;
    void DrawableSize(int& width, int& height) const;
    void Swap() const { SDL_GL_SwapWindow(_window); }
    static void* GetProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

private:
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    Render::GlFlavour _flavour = Render::GlFlavour::DesktopCore;
    bool _offscreen = false;
};

}  // namespace Velmora::Apps
