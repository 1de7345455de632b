#pragma once
// The root of a piece of UI: a disabled canvas draws nothing and takes no touches. A
// root canvas covers the whole screen; its scale maps the reference resolution the
// designers laid out for onto the actual screen (matching width, height or a blend).
#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace Velmora::Platform {

template <typename T>
class Fields;

class Screen;

class Canvas final : public Component {
public:
    // Designer fields; the readers live with the registration (platform/assets/engine_components.cpp).
    static void Describe(Fields<Canvas>& f);

    int SortingOrder() const { return _sortingOrder; }  // higher draws on top
    void SetSortingOrder(int order) { _sortingOrder = order; }
    const Vector2& ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(const Vector2& r) { _referenceResolution = r; }
    // 0 matches the width, 1 the height; in between blends them logarithmically.
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float m) { _match = Math::Clamp01(m); }

    // Screen pixels per canvas unit.
    float ScaleFactor(const Screen& screen) const;

private:
    int _sortingOrder = 0;
    Vector2 _referenceResolution{1080, 1920};
    float _match = 0.5f;
};

}  // namespace Velmora::Platform
