/*
 * Lays out rich text into lines of items, then draws those lines in one or more passes. Draw first
 * walks the runs, gathering characters into a word that flushWord places on the current line or a
 * new one. It then measures each line's height and ascent, and finally drawGlyphs walks the
 * finished lines once per shadow or outline copy and once for the fill. The line and vertex
 * buffers are members that each call clears first, so nothing carries over between labels.
 */
#include "apps/render/text_painter.h"

#include <algorithm>

namespace Velmora::Render {

using Platform::RichTextRun;
using Platform::TextAlignment;

namespace {
// Inline sprites with no art yet show as a coin-gold disc: most of the game's are coins.
constexpr Platform::Color SpriteStandIn{1.0f, 0.78f, 0.18f, 1.0f};
constexpr float SpriteScale = 1.0f;  // of the font size
}  // namespace

void TextPainter::DrawPlain(const std::string& text, const TextStyle& style, TextAlignment alignment) {
    Draw(Platform::RichText::Parse(text, alignment), style);
}

void TextPainter::Draw(const std::vector<RichTextRun>& runs, const TextStyle& style) {
    if (style.color.a <= 0 || style.size <= 0) return;
    // There is at least one line from here on, so the back() calls below are valid even for empty
    // text.
    _lines.clear();
    _lines.emplace_back();
    _lines.back().alignment = runs.empty() ? TextAlignment::Center : runs.front().alignment;
    const float maxWidth = style.rect.width;

    auto newLine = [this](TextAlignment alignment) {
        _lines.emplace_back();
        _lines.back().alignment = alignment;
    };
    std::vector<Item> word;
    float wordWidth = 0;
    // A word is held back until a space, a break or the end of the text, because wrapping needs
    // its whole width. It may span several runs, so a colour change in mid-word does not allow a
    // break there.
    auto flushWord = [&](TextAlignment alignment) {
        if (word.empty()) return;
        Line* line = &_lines.back();
        // With a width of 200 and a line at 150, a word of 60 wraps (210 > 200.5) and one of 50
        // stays; the half pixel absorbs rounding. Requiring a width above 0 keeps a word wider
        // than the rect on its empty line instead of leaving a blank one before it.
        if (style.wrap && line->width > 0 && line->width + wordWidth > maxWidth + 0.5f) {
            // Trailing spaces of the full line do not count towards its width.
            while (!line->items.empty() && line->items.back().kind == Item::Kind::Glyph && line->items.back().codepoint == ' ') {
                line->width -= line->items.back().advance;
                line->items.pop_back();
            }
            newLine(alignment);
            // newLine may reallocate _lines, so the old pointer must not be used after it.
            line = &_lines.back();
        }
        for (Item& it : word) {
            line->width += it.advance;
            line->items.push_back(std::move(it));
        }
        word.clear();
        wordWidth = 0;
    };

    for (const RichTextRun& run : runs) {
        Line& current = _lines.back();
        // The first run to put something on a line decides its alignment; a pending word counts,
        // since it will land there.
        if (current.items.empty() && word.empty()) current.alignment = run.alignment;
        const float size = run.size > 0 ? run.size * style.unitScale : style.size;
        // Every unit ends up in pixels: at size 40, 1.5 em gives 60. When several runs set a
        // height on the same line, the last one wins.
        if (run.lineHeightUnit != RichTextRun::LengthUnit::Default) {
            float h = run.lineHeight * style.unitScale;
            if (run.lineHeightUnit == RichTextRun::LengthUnit::Percent) h = _font.LineHeight(size) * run.lineHeight / 100.0f;
            if (run.lineHeightUnit == RichTextRun::LengthUnit::Em) h = size * run.lineHeight;
            current.height = h;
            current.explicitHeight = true;
        }
        Platform::Color color = run.hasColor ? run.color : style.color;
        // The label's alpha also scales a run's own colour, so fading the label fades its coloured
        // parts too.
        if (run.hasColor) color.a *= style.color.a;
        switch (run.kind) {
            case RichTextRun::Kind::LineBreak:
                // The word goes out before the new line opens, or it would land below the break.
                flushWord(run.alignment);
                newLine(run.alignment);
                break;
            case RichTextRun::Kind::Sprite: {
                // The advance is 8% wider than the picture: at size 50 it is 54, leaving 2 pixels
                // on each side. A sprite joins the pending word, so it does not wrap away from
                // text that touches it.
                Item it{Item::Kind::Sprite, 0, run.text, size, size * SpriteScale * 1.08f, color};
                wordWidth += it.advance;
                word.push_back(std::move(it));
                break;
            }
            case RichTextRun::Kind::Text:
                // NextCodepoint moves i past the character it reads, which is why the loop has no
                // increment.
                for (size_t i = 0; i < run.text.size();) {
                    const uint32_t cp = Font::NextCodepoint(run.text, i);
                    if (cp == '\n') {
                        flushWord(run.alignment);
                        newLine(run.alignment);
                        continue;
                    }
                    const bool icon = Font::IsIcon(cp);
                    // Without the icon face an icon keeps its room but draws nothing.
                    const float advance = !icon ? _font.Advance(cp, size)
                                          : _icons && _icons->Has(cp) ? _icons->Advance(cp, size)
                                                                      : size;
                    Item it{icon ? Item::Kind::Icon : Item::Kind::Glyph, cp, {}, size, advance, color};
                    // A space ends the word and goes straight onto the line without a wrap test;
                    // if the next word wraps, flushWord takes it off again.
                    if (cp == ' ') {
                        flushWord(run.alignment);
                        Line& line = _lines.back();
                        line.width += it.advance;
                        line.items.push_back(std::move(it));
                    } else {
                        wordWidth += it.advance;
                        word.push_back(std::move(it));
                    }
                }
                break;
        }
    }
    // The last word has no space or break after it to flush it.
    flushWord(_lines.back().alignment);

    float total = 0;
    for (Line& line : _lines) {
        float natural = 0, ascent = 0;
        // The largest item sets the line's natural height and ascent. With a natural height of 40,
        // an ascent of 30 and an explicit height of 60, the baseline sits 30 + 10 = 40 below the
        // line's top.
        for (const Item& it : line.items) {
            natural = std::max(natural, _font.LineHeight(it.size));
            ascent = std::max(ascent, _font.Ascent(it.size));
        }
        // A blank line has no items to measure, so it takes the label's own size and keeps its
        // room.
        if (line.items.empty()) natural = _font.LineHeight(style.size), ascent = _font.Ascent(style.size);
        if (!line.explicitHeight) line.height = natural;
        // Lines centre their glyphs in their height, so an explicit height spaces them evenly.
        line.ascent = ascent + (line.height - natural) * 0.5f;
        total += line.height;
    }

    const Platform::Rect& r = style.rect;
    // y goes up: a rect from 100 to 160 with 40 of text starts at 100 + 30 + 20 = 150. Text taller
    // than the rect overflows equally at top and bottom.
    float top = r.y + r.height * 0.5f + total * 0.5f;
    // A null tint means the fill pass, which uses the items' own colours and is the one that draws
    // sprites. Tinted passes skip sprites but still advance the pen past them, so all copies line
    // up.
    auto drawGlyphs = [&](float dx, float dy, const Platform::Color* tint) {
        float lineTop = top;
        for (const Line& line : _lines) {
            const float baseline = lineTop - line.ascent;
            float pen = r.x;
            if (line.alignment == TextAlignment::Center) pen = r.x + (r.width - line.width) * 0.5f;
            if (line.alignment == TextAlignment::Right) pen = r.x + r.width - line.width;
            for (const Item& it : line.items) {
                if (it.kind == Item::Kind::Glyph || it.kind == Item::Kind::Icon) {
                    const bool icon = it.kind == Item::Kind::Icon;
                    if (icon && !(_icons && _icons->Has(it.codepoint))) {
                        pen += it.advance;
                        continue;
                    }
                    const GlyphQuad g = (icon ? *_icons : _font).Glyph(it.codepoint, it.size);
                    std::vector<Vertex2D>& out = icon ? _iconGlyphs : _glyphs;
                    // Glyphs with no area, such as a space, add no vertices and only move the pen.
                    if (g.x1 > g.x0) {
                        const Platform::Color c = tint ? tint->WithAlpha(tint->a * it.color.a) : it.color;
                        const float x0 = pen + g.x0 + dx, x1 = pen + g.x1 + dx, y0 = baseline + g.y0 + dy,
                                    y1 = baseline + g.y1 + dy;
                        const Vertex2D a{x0, y0, g.u0, g.v0, c.r, c.g, c.b, c.a}, b{x1, y0, g.u1, g.v0, c.r, c.g, c.b, c.a},
                            d{x1, y1, g.u1, g.v1, c.r, c.g, c.b, c.a}, e{x0, y1, g.u0, g.v1, c.r, c.g, c.b, c.a};
                        out.insert(out.end(), {a, b, d, a, d, e});
                    }
                } else if (!tint) {
                    const float s = it.size * SpriteScale;
                    const Platform::Rect box{pen + (it.advance - s) * 0.5f, baseline + _font.Descent(it.size) * 0.6f, s, s};
                    if (const GLuint t = _sprites ? _sprites(it.sprite) : 0)
                        _painter.TexturedRect(box, {0, 0, 1, 1}, Platform::Color::White().WithAlpha(it.color.a), t);
                    else
                        _painter.TexturedRect(box, {0, 0, 1, 1}, SpriteStandIn.WithAlpha(it.color.a), _painter.DiscTexture());
                }
                pen += it.advance;
            }
            lineTop -= line.height;
        }
    };
    // Text and icons come from different font textures, so each has its own batch.
    auto submit = [&] {
        if (!_glyphs.empty()) _painter.Triangles(_glyphs, _font.Texture());
        if (!_iconGlyphs.empty() && _icons) _painter.Triangles(_iconGlyphs, _icons->Texture());
        _glyphs.clear();
        _iconGlyphs.clear();
    };
    _glyphs.clear();
    _iconGlyphs.clear();
    if (style.shadow) {
        const Platform::Color shade{0, 0, 0, 0.45f};
        // The offset is 5% of the size but at least one pixel, to the right and down: 3 at size
        // 60, 1 at size 10.
        const float o = std::max(1.0f, style.size * 0.05f);
        drawGlyphs(o, -o, &shade);
    }
    if (style.outline > 0) {
        // Eight offset copies in the rim colour make an outline that reads on any backing.
        const float o = style.outline;
        // Close to 1/√2, so diagonal copies sit as far out as straight ones: an outline of 4 moves
        // them 2.83 on each axis.
        constexpr float D = 0.7071f;
        const float offsets[8][2] = {{o, 0}, {-o, 0}, {0, o}, {0, -o}, {o * D, o * D}, {-o * D, o * D}, {o * D, -o * D}, {-o * D, -o * D}};
        for (const auto& off : offsets) drawGlyphs(off[0], off[1], &style.outlineColor);
    }
    // Shadow and outline have to reach the painter before the fill pass, whose sprites are drawn
    // as they are met and would otherwise end up beneath them.
    submit();
    drawGlyphs(0, 0, nullptr);
    submit();
}

}  // namespace Velmora::Render
