#pragma once
// A text on the UI (or floating in the world, over a token group): a rich-text string
// (see RichText), colour, alpha, font size, alignment and an optional dark outline (in
// canvas units) for text over busy backgrounds. World labels always get an outline, as
// they float over the road and the sky alike.
#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/ui/rich_text.h"

#include <string>

namespace Velmora::Platform {

template <typename T>
class Fields;

enum class TextSpace { Screen = 0, World = 1 };

class TextLabel final : public Component {
public:
    // Designer fields; the readers live with the registration (platform/assets/engine_components.cpp).
    static void Describe(Fields<TextLabel>& f);

    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float a) { _color.a = a; }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment a) { _alignment = a; }
    TextSpace Space() const { return _space; }
    void SetSpace(TextSpace s) { _space = s; }
    float OutlineWidth() const { return _outlineWidth; }
    void SetOutlineWidth(float w) { _outlineWidth = w < 0 ? 0 : w; }
    const Color& OutlineColor() const { return _outlineColor; }
    void SetOutlineColor(const Color& c) { _outlineColor = c; }
    // A one-sided world label is a picture painted on a surface (a slot wheel's face): it
    // shows only while the camera looks at its front, along its object's forward axis,
    // and fades out as the surface turns away.
    bool OneSided() const { return _oneSided; }
    void SetOneSided(bool on) { _oneSided = on; }

    std::vector<RichTextRun> Runs() const { return RichText::Parse(_text, _alignment); }

private:
    std::string _text;
    Color _color = Color::White();
    float _fontSize = 36;
    TextAlignment _alignment = TextAlignment::Center;
    TextSpace _space = TextSpace::Screen;
    float _outlineWidth = 0;
    bool _oneSided = false;
    Color _outlineColor{0.05f, 0.06f, 0.12f, 0.9f};
};

}  // namespace Velmora::Platform
