#pragma once
// The game's picture for one frame: the 3D view of every loaded scene, then the UI
// canvases, then whatever the front end overlays (ads, dialogs, debug readouts). It only
// reads the scenes; nothing in the game depends on it.
#include "apps/render/font.h"
#include "apps/render/gl_api.h"
#include "apps/render/mesh_library.h"
#include "apps/render/painter_2d.h"
#include "apps/render/scene_renderer.h"
#include "apps/render/sprite_cache.h"
#include "apps/render/text_painter.h"
#include "apps/render/ui_renderer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace Velmora::Platform {
class Camera;
class SceneSystem;
class Screen;
}  // namespace Velmora::Platform

namespace Velmora::Render {

class Renderer {
public:
    struct Settings {
        std::filesystem::path assetRoot;  // sprites and the game's fonts
        std::filesystem::path fontFile;   // empty: Font::FindDefault
    };

    // Needs a current context of the given flavour; throws with what is missing.
    Renderer(const GlApi::Loader& loader, GlFlavour flavour, const Settings& settings);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears and draws the scenes and their UI into a drawable of this size. UI rects
    // are in the game's screen pixels, stretched onto the drawable.
    SceneStats DrawFrame(const Platform::SceneSystem& scenes, const Platform::Screen& screen, int drawableWidth,
                         int drawableHeight);

    // For the front end's own drawings over the frame, in screen pixels.
    void BeginOverlay(const Platform::Screen& screen);
    void EndOverlay();
    Painter2D& Painter() { return *_painter; }
    TextPainter& Text() { return *_text; }
    const Font& GetFont() const { return *_font; }
    const Font* IconFont() const { return _icons.get(); }
    const GlApi& Gl() const { return _gl; }

    // The drawable's pixels, RGBA, top row first.
    std::vector<uint8_t> ReadPixels(int width, int height) const;
    // Writes RGBA pixels (top row first) as a PNG; throws naming the file on failure.
    static void SavePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba);

private:
    // A UI element's live camera view, drawn between the elements under and over it.
    void DrawCameraView(const Platform::Camera& camera, const Platform::Rect& rect);

    struct Frame {
        const Platform::SceneSystem* scenes = nullptr;
        const Platform::Screen* screen = nullptr;
        int width = 0, height = 0;
    };
    Frame _frame;  // the frame being drawn, for the UI's camera views
    GlApi _gl;
    GLuint _vao = 0;  // a core context draws nothing without one bound
    std::unique_ptr<Font> _font;
    std::unique_ptr<Font> _icons;  // absent without an icon font on the machine
    std::unique_ptr<MeshLibrary> _meshes;
    std::unique_ptr<Painter2D> _painter;
    std::unique_ptr<SpriteCache> _sprites;
    std::unique_ptr<TextPainter> _text;
    std::unique_ptr<SceneRenderer> _scene;
    std::unique_ptr<UiRenderer> _ui;
};

}  // namespace Velmora::Render
