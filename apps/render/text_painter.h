#pragma once
// Lays out and draws a label's rich text: runs of coloured, sized text, inline sprites
// and line breaks, each line aligned on its own, words wrapped to the rect's width and
// the block centred vertically in the rect.
#include "apps/render/font.h"
#include "apps/render/painter_2d.h"
#include "platform/ui/rich_text.h"

#include <functional>
#include <string>
#include <vector>

namespace Velmora::Render {

struct TextStyle {
    Platform::Rect rect;           // screen pixels
    float size = 36;               // pixels
    float unitScale = 1;           // pixels per canvas unit, for <line-height=N>
    Platform::Color color = Platform::Color::White();
    bool wrap = true;
    bool shadow = false;           // a soft drop shadow under the glyphs, for text over the 3D view
    float outline = 0;             // pixels of a dark rim around the glyphs (0: none)
    Platform::Color outlineColor{0.05f, 0.06f, 0.12f, 0.9f};
};

class TextPainter {
public:
    // The texture of an inline sprite by its name, or 0 to draw a disc in its place.
    using SpriteLookup = std::function<GLuint(const std::string&)>;

    // `icons` (may be null) draws the characters of the icon face's private-use area.
    TextPainter(Painter2D& painter, const Font& font, SpriteLookup sprites, const Font* icons = nullptr)
        : _painter(painter), _font(font), _icons(icons), _sprites(std::move(sprites)) {}

    void Draw(const std::vector<Platform::RichTextRun>& runs, const TextStyle& style);
    // Plain text with one alignment (overlays, debug readouts).
    void DrawPlain(const std::string& text, const TextStyle& style, Platform::TextAlignment alignment);

private:
    struct Item {
        enum class Kind { Glyph, Icon, Sprite } kind;
        uint32_t codepoint = 0;
        std::string sprite;
        float size = 0;
        float advance = 0;
        Platform::Color color;
    };
    struct Line {
        std::vector<Item> items;
        float width = 0;
        float height = 0;
        float ascent = 0;
        Platform::TextAlignment alignment = Platform::TextAlignment::Center;
        bool explicitHeight = false;
    };

    Painter2D& _painter;
    const Font& _font;
    const Font* _icons;
    SpriteLookup _sprites;
    std::vector<Line> _lines;  // reused between labels
    std::vector<Vertex2D> _glyphs;
    std::vector<Vertex2D> _iconGlyphs;
};

}  // namespace Velmora::Render
