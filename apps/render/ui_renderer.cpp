/*
 * Draws the screen-space UI by gathering the objects that have something to show, sorting them
 * from lowest to highest, and painting them in that order so that later ones cover earlier ones.
 * Each object's rect is worked out from the screen at draw time, and its parts go out in a fixed
 * order: camera view, image, text, particles. Partly filled images are cut into triangles first.
 * The element list and the fill vertices are members reused between draws, so both are cleared
 * before refilling.
 */
#include "apps/render/ui_renderer.h"

#include "platform/camera/screen.h"
#include "platform/particles/particle_emitter.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_system.h"
#include "platform/ui/camera_image.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_element_rect.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Render {

using namespace Platform;

void UiRenderer::Draw(const SceneSystem& scenes, const Screen& screen) {
    _elements.clear();
    ForEachUiObject(scenes, [this](const GameObject& object, const UiPlace& place) {
        if (!place.canvasEnabled) return;
        const Image* image = object.GetComponent<Image>();
        const TextLabel* label = object.GetComponent<TextLabel>();
        const CameraImage* view = object.GetComponent<CameraImage>();
        const ParticleEmitter* emitter = object.GetComponent<ParticleEmitter>();
        // One drawable component is enough to get the object listed, so DrawElement has to test
        // each component again: an enabled image may sit beside a world-space label that must not
        // be drawn here.
        if ((image && image->Enabled()) || (label && label->Enabled() && label->Space() == TextSpace::Screen) ||
            (view && view->Shows()) || (emitter && emitter->Enabled() && emitter->Space() == ParticleSpace::Ui))
            _elements.push_back({place, &object});
    });
    // The comparison puts the lower element first. The sort must be stable, because elements of
    // which neither is above the other keep the order they were visited in.
    std::stable_sort(_elements.begin(), _elements.end(),
                     [](const Element& a, const Element& b) { return b.place.IsAbove(a.place); });
    for (const Element& e : _elements) DrawElement(*e.object, screen);
}

void UiRenderer::DrawElement(const GameObject& object, const Screen& screen) {
    const Rect rect = UiElementRect(object, screen);
    if (const CameraImage* view = object.GetComponent<CameraImage>(); view && view->Shows() && _cameraViews)
        _cameraViews(*view->Camera(), rect);
    if (const Image* image = object.GetComponent<Image>(); image && image->Enabled() && image->Alpha() > 0) {
        const GLuint sprite = _sprites.Find(image->Sprite());
        const Color& c = image->GetColor();
        if (image->FillAmount() >= 1) {
            // Without a sprite the white texture leaves just the image's colour.
            _painter.TexturedRect(rect, {0, 0, 1, 1}, c, sprite ? sprite : _painter.WhiteTexture());
        } else if (image->FillAmount() > 0) {
            // FillTriangles appends, so triangles left from the previous image would be drawn
            // again without this.
            _fill.clear();
            FillTriangles(*image, rect, _fill);
            _painter.Triangles(_fill, sprite ? sprite : _painter.WhiteTexture());
        }
    }
    if (const TextLabel* label = object.GetComponent<TextLabel>();
        label && label->Enabled() && label->Space() == TextSpace::Screen && !label->Text().empty()) {
        // Font size and outline width are in canvas units; k turns them into pixels, so size 36 at
        // k = 1.5 is drawn at 54.
        const float k = UiUnitScale(object, screen);
        TextStyle style;
        style.rect = rect;
        style.size = label->FontSize() * k;
        style.unitScale = k;
        style.color = label->GetColor();
        style.outline = label->OutlineWidth() * k;
        // The rim's own alpha is multiplied by the label's, so it fades together with the text.
        style.outlineColor = label->OutlineColor().WithAlpha(label->OutlineColor().a * label->Alpha());
        _text.Draw(label->Runs(), style);
    }
    if (const ParticleEmitter* emitter = object.GetComponent<ParticleEmitter>();
        emitter && emitter->Enabled() && emitter->Space() == ParticleSpace::Ui)
        DrawParticles(*emitter);
}

void UiRenderer::DrawParticles(const ParticleEmitter& emitter) {
    // Particles of one emitter share one picture, so they go out in the painter's one batch.
    const GLuint found = emitter.Sprite().empty() ? 0 : _sprites.Find(emitter.Sprite());
    const GLuint texture = found ? found : _painter.DiscTexture();
    for (const Particle& p : emitter.Particles()) {
        const float size = emitter.SizeAt(p);
        const Color c = emitter.ColorAt(p);
        if (size <= 0 || c.a <= 0.004f) continue;
        // The particle's position is the middle of its quad: size 10 at x = 100 covers 95 to 105.
        _painter.TexturedRect({p.position.x - size * 0.5f, p.position.y - size * 0.5f, size, size}, {0, 0, 1, 1}, c, texture);
    }
}

void UiRenderer::FillTriangles(const Image& image, const Rect& r, std::vector<Vertex2D>& out) {
    const Color& c = image.GetColor();
    const float fill = image.FillAmount();
    auto vertex = [&](Vector2 p) {
        // Texture coordinates follow the position within the whole rect, so a partial fill crops
        // the sprite instead of squeezing it.
        return Vertex2D{p.x, p.y, (p.x - r.x) / r.width, (p.y - r.y) / r.height, c.r, c.g, c.b, c.a};
    };
    auto quad = [&](Vector2 lo, Vector2 hi) {
        const Vertex2D a = vertex(lo), b = vertex({hi.x, lo.y}), d = vertex(hi), e = vertex({lo.x, hi.y});
        out.insert(out.end(), {a, b, d, a, d, e});
    };
    // Must come before the first vertex() call, which divides by the width and height.
    if (r.width <= 0 || r.height <= 0 || fill <= 0) return;
    const Vector2 lo = r.Min(), hi = r.Max();
    const int origin = image.FillOrigin();
    switch (image.GetFillMethod()) {
        case FillMethod::Horizontal:
            // Origin 1 fills from the right and any other value from the left: a 200 wide rect at
            // 0.25 keeps its last or first 50 pixels.
            if (origin == 1) quad({hi.x - r.width * fill, lo.y}, hi);
            else quad(lo, {lo.x + r.width * fill, hi.y});
            return;
        case FillMethod::Vertical:
            if (origin == 1) quad({lo.x, hi.y - r.height * fill}, hi);
            else quad(lo, {hi.x, lo.y + r.height * fill});
            return;
        default: break;
    }
    // Radial fills sweep clockwise about a centre: the rect's centre (360), the middle
    // of the origin edge (180) or the origin corner (90).
    Vector2 centre = r.Center();
    float start = 0, total = 360;
    // Wraps any origin, negative ones included, into 0 to 3 for the tables below: 5 becomes 1 and
    // -1 becomes 3.
    const int o = ((origin % 4) + 4) % 4;
    if (image.GetFillMethod() == FillMethod::Radial360) {
        constexpr float Starts[4] = {270, 0, 90, 180};  // bottom, right, top, left
        start = Starts[o];
    } else if (image.GetFillMethod() == FillMethod::Radial180) {
        total = 180;
        const Vector2 edges[4] = {{centre.x, lo.y}, {lo.x, centre.y}, {centre.x, hi.y}, {hi.x, centre.y}};
        constexpr float Starts[4] = {180, 90, 0, 270};
        centre = edges[o];
        start = Starts[o];
    } else {
        total = 90;
        const Vector2 corners[4] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};  // bottom-left, top-left, top-right, bottom-right
        constexpr float Starts[4] = {90, 0, 270, 180};
        centre = corners[o];
        start = Starts[o];
    }
    // Casts a ray from the centre and stops at the nearest side it meets. The small thresholds
    // matter when the centre lies on a side: at 90 degrees the cosine can come out as a tiny
    // negative number, and dividing the zero distance to the left side by it would collapse the
    // point onto the centre.
    auto edgePoint = [&](float degrees) {
        const float a = degrees * Math::Deg2Rad;
        const Vector2 d{std::cos(a), std::sin(a)};
        float t = 1e30f;
        if (d.x > 1e-6f) t = std::min(t, (hi.x - centre.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, (lo.x - centre.x) / d.x);
        if (d.y > 1e-6f) t = std::min(t, (hi.y - centre.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, (lo.y - centre.y) / d.y);
        return centre + d * std::max(t, 0.0f);
    };
    const float sweep = total * fill;
    // A triangle spans at most 3 degrees: a quarter-filled 90 degree sweep is 22.5 degrees, giving
    // 8 steps.
    const int steps = std::max(2, static_cast<int>(std::ceil(sweep / 3.0f)));
    Vector2 previous = edgePoint(start);
    for (int i = 1; i <= steps; ++i) {
        // Angles grow anticlockwise, so subtracting turns clockwise. Working from i rather than
        // adding up steps keeps rounding errors from building up before the final edge.
        const Vector2 next = edgePoint(start - sweep * static_cast<float>(i) / static_cast<float>(steps));
        out.insert(out.end(), {vertex(centre), vertex(previous), vertex(next)});
        previous = next;
    }
}

}  // namespace Velmora::Render
