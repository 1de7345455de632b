#pragma once
// Draws the UI canvases of every loaded scene over the 3D view: images (colour, alpha,
// sprite, fill amount along the fill method), screen-space labels and UI-space particles. Canvases with a
// higher sorting order draw on top; within one, later elements in hierarchy order draw
// over earlier ones — the same order and the same element rects (UiElementRect) the UI
// hit test uses, so what is seen on top is what takes the touch.
#include "apps/render/painter_2d.h"
#include "apps/render/sprite_cache.h"
#include "apps/render/text_painter.h"
#include "platform/camera/rect.h"
#include "platform/ui/ui_order.h"

#include <functional>
#include <vector>

namespace Velmora::Platform {
class GameObject;
class Camera;
class Image;
class ParticleEmitter;
class SceneSystem;
class Screen;
}  // namespace Velmora::Platform

namespace Velmora::Render {

class UiRenderer {
public:
    // Draws a camera's view into a rect of screen pixels, between two UI elements.
    using CameraViewPainter = std::function<void(const Platform::Camera& camera, const Platform::Rect& rect)>;

    UiRenderer(Painter2D& painter, TextPainter& text, SpriteCache& sprites, CameraViewPainter cameraViews = {})
        : _painter(painter), _text(text), _sprites(sprites), _cameraViews(std::move(cameraViews)) {}

    void Draw(const Platform::SceneSystem& scenes, const Platform::Screen& screen);

    // The filled part of an image as triangles (uv across the whole rect).
    static void FillTriangles(const Platform::Image& image, const Platform::Rect& rect, std::vector<Vertex2D>& out);

private:
    struct Element {
        Platform::UiPlace place;
        const Platform::GameObject* object;
    };
    void DrawElement(const Platform::GameObject& object, const Platform::Screen& screen);
    void DrawParticles(const Platform::ParticleEmitter& emitter);

    Painter2D& _painter;
    TextPainter& _text;
    SpriteCache& _sprites;
    CameraViewPainter _cameraViews;
    std::vector<Element> _elements;  // reused every frame
    std::vector<Vertex2D> _fill;
};

}  // namespace Velmora::Render
