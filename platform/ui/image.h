#pragma once
// A picture on the UI: a sprite (by asset path; empty draws a plain colour), its colour
// and alpha, and how much of it shows (fill amount 0..1 along the fill method). A
// disabled image draws nothing and blocks no touches.
#include "platform/math/color.h"
#include "platform/scene/component.h"

#include <string>

namespace Velmora::Platform {

template <typename T>
class Fields;

enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image final : public Component {
public:
    // Designer fields; the readers live with the registration (platform/assets/engine_components.cpp).
    static void Describe(Fields<Image>& f);

    const Color& GetColor() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float a) { _color.a = a; }

    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { _fillAmount = Math::Clamp01(amount); }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m) { _fillMethod = m; }
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }

    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string assetPath) { _sprite = std::move(assetPath); }

    // Whether touches that land on it count as landing on the UI.
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }

private:
    Color _color = Color::White();
    float _fillAmount = 1;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    std::string _sprite;
    bool _raycastTarget = true;
};

}  // namespace Velmora::Platform
