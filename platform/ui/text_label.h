#pragma once
// A text on the UI (or floating in the world, over a token group): a rich-text string
// (see RichText), colour, alpha, font size and alignment.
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

    std::vector<RichTextRun> Runs() const { return RichText::Parse(_text, _alignment); }

private:
    std::string _text;
    Color _color = Color::White();
    float _fontSize = 36;
    TextAlignment _alignment = TextAlignment::Center;
    TextSpace _space = TextSpace::Screen;
};

}  // namespace Velmora::Platform
