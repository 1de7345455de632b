/*
 * Resolves a UI element's screen rectangle by walking up to the root canvas, then carrying origin,
 * scale and size back down through each parent. Nothing is cached, so every query repeats the walk
 * and sees the current transforms.
 */
#include "platform/ui/rect_transform.h"

#include "platform/camera/screen.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"

namespace Velmora::Platform {

Vector2 RectTransform::AnchoredPosition() const {
    const Vector3& p = GetTransform().LocalPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(const Vector2& p) {
    const Vector3& old = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition({p.x, p.y, old.z});
}

RectTransform::Placement RectTransform::Place(const Screen& screen) const {
    const Transform* parentTransform = GetTransform().Parent();
    const RectTransform* parent = parentTransform ? parentTransform->GetGameObject().GetComponent<RectTransform>() : nullptr;
    const Vector3 s3 = GetTransform().LocalScale();
    const Vector2 localScale{s3.x, s3.y};
    if (!parent) {
        // A root canvas: the whole screen in canvas units, origin at the bottom-left.
        const Canvas* canvas = GetGameObject().GetComponent<Canvas>();
        const float k = canvas ? canvas->ScaleFactor(screen) : 1.0f;
        const Vector2 size{static_cast<float>(screen.Width()) / k, static_cast<float>(screen.Height()) / k};
        // The local origin sits at the pivot, so the pivot's offset in canvas units is scaled by k
        // into pixels.
        return {size * _pivot * k, {k, k}, size};
    }
    const Placement p = parent->Place(screen);
    const Vector2 parentMin = -parent->_pivot * p.size;  // parent rect in its local space
    const Vector2 anchorLo = parentMin + _anchorMin * p.size;
    const Vector2 anchorHi = parentMin + _anchorMax * p.size;
    // With a parent 200 wide, anchors 0 and 1 and a size delta of -20 give a width of 180.
    const Vector2 size = (anchorHi - anchorLo) + _sizeDelta;
    const Vector2 origin = anchorLo + (anchorHi - anchorLo) * _pivot + AnchoredPosition();
    return {p.origin + p.scale * origin, p.scale * localScale, size};
}

Rect RectTransform::ScreenRect(const Screen& screen) const {
    const Placement p = Place(screen);
    const Vector2 a = p.origin + p.scale * (-_pivot * p.size);
    const Vector2 b = p.origin + p.scale * ((Vector2{1, 1} - _pivot) * p.size);
    // A negative scale swaps the two corners; sorting them keeps the width and height from going
    // negative.
    const Vector2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace Velmora::Platform
