#pragma once
// The rectangle of a UI element, laid out against its parent's rectangle: anchors are
// fractions of the parent, the pivot a fraction of the element itself, the size delta
// what the element adds to its anchor box. The anchored position is the transform's
// local x and y, and the scale is the transform's local scale, so tweens of the local
// position or scale move the element. Rotation plays no part in the layout.
#include "platform/camera/rect.h"
#include "platform/scene/component.h"

namespace Velmora::Platform {

template <typename T>
class Fields;

class Screen;

class RectTransform final : public Component {
public:
    // Designer fields; the readers live with the registration (platform/assets/engine_components.cpp).
    static void Describe(Fields<RectTransform>& f);

    const Vector2& AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(const Vector2& a) { _anchorMin = a; }
    const Vector2& AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(const Vector2& a) { _anchorMax = a; }
    const Vector2& Pivot() const { return _pivot; }
    void SetPivot(const Vector2& p) { _pivot = p; }
    const Vector2& SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(const Vector2& s) { _sizeDelta = s; }
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(const Vector2& p);

    // The rectangle in screen pixels; a rect with no rect-transform parent is a root
    // canvas and covers the whole screen.
    Rect ScreenRect(const Screen& screen) const;
    bool ContainsScreenPoint(const Screen& screen, const Vector2& point) const {
        return ScreenRect(screen).Contains(point);
    }

private:
    // Maps this element's local space (origin at its pivot) to screen pixels.
    struct Placement {
        Vector2 origin;  // screen position of the local origin
        Vector2 scale;   // screen pixels per local unit
        Vector2 size;    // of the rect, local units
    };
    Placement Place(const Screen& screen) const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100, 100};
};

}  // namespace Velmora::Platform
