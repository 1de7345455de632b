/*
 * Owns the GL-side drawing objects and runs a frame: clear, 3D scene, then the UI as an overlay on
 * top. While the UI is being drawn it may ask through a callback for a camera's view inside a
 * rectangle; DrawCameraView then interrupts the overlay, renders the scene there and resumes the
 * overlay. _frame carries the current scenes, screen and size to that callback and is set only
 * around the UI pass. ReadPixels and SavePng turn a finished frame into a picture.
 */
#include "apps/render/renderer.h"

#include "platform/camera/screen.h"
#include "platform/scene/scene_system.h"
#include "platform/ui/icon_glyphs.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <stdexcept>

namespace Velmora::Render {

// The order matters: later objects take references to earlier ones, so fonts, meshes, painter and
// sprites exist before the text, scene and UI painters that use them.
Renderer::Renderer(const GlApi::Loader& loader, GlFlavour flavour, const Settings& settings) : _gl(loader, flavour) {
    _gl.GenVertexArrays(1, &_vao);
    _font = std::make_unique<Font>(_gl, settings.fontFile.empty() ? Font::FindDefault(settings.assetRoot) : settings.fontFile);
    // Without an icon file _icons stays null, and the text painter receives that null pointer.
    const auto iconFile = Font::FindIcons(settings.assetRoot);
    if (!iconFile.empty()) {
        std::vector<uint32_t> codepoints;
        for (const Platform::IconGlyph& g : Platform::IconGlyphs) codepoints.push_back(g.codepoint);
        _icons = std::make_unique<Font>(_gl, iconFile, codepoints);
    } else {
        std::cerr << "No icon font (install Debian's fonts-font-awesome or set VELMORA_ICON_FONT): icons are left out\n";
    }
    _meshes = std::make_unique<MeshLibrary>(_gl);
    _painter = std::make_unique<Painter2D>(_gl);
    _sprites = std::make_unique<SpriteCache>(_gl, settings.assetRoot, iconFile);
    // Looks the sprite up when called, not now: "coin" becomes "Sprites/coin". It captures this,
    // so the text painter must not outlive the renderer.
    _text = std::make_unique<TextPainter>(*_painter, *_font, [this](const std::string& name) {
        return _sprites->Find("Sprites/" + name);
    }, _icons.get());
    _scene = std::make_unique<SceneRenderer>(_gl, *_meshes, *_painter, *_text);
    _ui = std::make_unique<UiRenderer>(*_painter, *_text, *_sprites,
                                       [this](const Platform::Camera& camera, const Platform::Rect& rect) {
                                           DrawCameraView(camera, rect);
                                       });
}

// Users go before what they refer to, and all of them before _gl, which they need for deleting
// their GL objects.
Renderer::~Renderer() {
    _ui.reset();
    _scene.reset();
    _text.reset();
    _sprites.reset();
    _painter.reset();
    _meshes.reset();
    _icons.reset();
    _font.reset();
    _gl.DeleteVertexArrays(1, &_vao);
}

// width and height are the drawable's pixels, while the overlay works in the screen's own units.
// The returned stats are taken before the UI pass, so they leave out views drawn from within it.
SceneStats Renderer::DrawFrame(const Platform::SceneSystem& scenes, const Platform::Screen& screen, int width,
                               int height) {
    _gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    _gl.Viewport(0, 0, width, height);
    // Clearing obeys the scissor box and the depth mask, so both are reset first; otherwise parts
    // of the last frame could survive.
    _gl.Disable(GL_SCISSOR_TEST);
    _gl.DepthMask(GL_TRUE);
    _gl.ClearColor(0.80f, 0.91f, 1.0f, 1.0f);
    _gl.ClearDepthf(1.0f);
    _gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const SceneStats stats = _scene->Draw(scenes, width, height);
    _frame = {&scenes, &screen, width, height};
    BeginOverlay(screen);
    _ui->Draw(scenes, screen);
    EndOverlay();
    // The pointers refer to the caller's objects, so they are dropped before returning;
    // DrawCameraView does nothing from here on.
    _frame = {};
    return stats;
}

void Renderer::DrawCameraView(const Platform::Camera& camera, const Platform::Rect& rect) {
    if (!_frame.scenes) return;
    // The UI's rect is in screen pixels; the view goes into the drawable's pixels under it.
    const float sx = static_cast<float>(_frame.width) / static_cast<float>(std::max(_frame.screen->Width(), 1));
    const float sy = static_cast<float>(_frame.height) / static_cast<float>(std::max(_frame.screen->Height(), 1));
    // The edges are rounded, not the width, so rects that share an edge leave no gap. With a
    // screen 400 wide and a drawable of 800, x = 10 and width = 100 give x0 = 20 and x1 = 220. The
    // clamping keeps the view inside the drawable.
    const int x0 = std::max(0, static_cast<int>(std::lround(rect.x * sx)));
    const int y0 = std::max(0, static_cast<int>(std::lround(rect.y * sy)));
    const int x1 = std::min(_frame.width, static_cast<int>(std::lround((rect.x + rect.width) * sx)));
    const int y1 = std::min(_frame.height, static_cast<int>(std::lround((rect.y + rect.height) * sy)));
    // Also catches rects wholly outside the drawable, whose clamped edges cross over.
    if (x1 - x0 < 2 || y1 - y0 < 2) return;
    _painter->End();  // what lies under the view is drawn before it
    _gl.Viewport(x0, y0, x1 - x0, y1 - y0);
    // The viewport does not limit a clear; without the scissor the depth of the whole frame would
    // be wiped. Colour is not cleared, so the UI already drawn below stays as the background.
    _gl.Enable(GL_SCISSOR_TEST);
    _gl.Scissor(x0, y0, x1 - x0, y1 - y0);
    _gl.DepthMask(GL_TRUE);
    _gl.ClearDepthf(1.0f);
    _gl.Clear(GL_DEPTH_BUFFER_BIT);
    // The overlay had switched blending on.
    _gl.Disable(GL_BLEND);
    _scene->DrawView(*_frame.scenes, camera, x1 - x0, y1 - y0);
    _gl.Disable(GL_SCISSOR_TEST);
    _gl.Viewport(0, 0, _frame.width, _frame.height);
    // Sets the overlay's state again after the 3D pass and starts a new batch; the old one was
    // flushed above, so nothing is lost.
    BeginOverlay(*_frame.screen);
}

void Renderer::BeginOverlay(const Platform::Screen& screen) {
    _gl.Disable(GL_DEPTH_TEST);
    _gl.Disable(GL_CULL_FACE);
    _gl.Enable(GL_BLEND);
    _gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _painter->Begin(screen.Width(), screen.Height());
}

void Renderer::EndOverlay() { _painter->End(); }

// Reads the framebuffer currently bound for reading, so call it before its contents are given up
// by a buffer swap. The sizes must not be negative.
std::vector<uint8_t> Renderer::ReadPixels(int width, int height) const {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    _gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    _gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows go bottom first; pictures go top first.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> swap(row);
    // Swaps rows from both ends towards the middle: with height 5, rows 0 and 4, then 1 and 3,
    // while row 2 stays where it is.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = pixels.data() + static_cast<size_t>(y) * row;
        uint8_t* b = pixels.data() + static_cast<size_t>(height - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // a screenshot is opaque
    return pixels;
}

// Expects width * height * 4 bytes, top row first, as ReadPixels returns them. Failure is reported
// by an exception.
void Renderer::SavePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba) {
    std::error_code ec;
    // A bare file name has no parent path and skips the check. With ec, a failed lookup does not
    // throw by itself but counts as a missing folder.
    if (file.has_parent_path() && !std::filesystem::is_directory(file.parent_path(), ec))
        throw std::runtime_error("Cannot write the screenshot '" + file.string() + "': the folder '" +
                                 file.parent_path().string() + "' does not exist");
    if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4))
        throw std::runtime_error("Cannot write the screenshot '" + file.string() + "'");
}

}  // namespace Velmora::Render
