#pragma once
// One TrueType face baked into a texture atlas (Latin letters and the punctuation the
// game's labels use, or the chosen code points of an icon face), drawn at any size from
// that atlas.
#include "apps/render/gl_api.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Velmora::Render {

struct GlyphQuad {
    float x0, y0, x1, y1;  // pixels relative to the pen on the baseline, y up
    float u0, v0, u1, v1;
    float advance;
};

class Font {
public:
    // The bake size: glyphs are scaled from it.
    static constexpr float BakePixels = 48.0f;

    // Reads the font file and bakes the given code points (none: the text ranges);
    // throws naming the file when it is missing or not a font.
    Font(const GlApi& gl, const std::filesystem::path& file, std::span<const uint32_t> codepoints = {});
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The default face: $VELMORA_FONT, the game's assets/Fonts/DejaVuSans.ttf, then
    // Debian's DejaVu Sans. Throws listing every place looked at when none exists.
    static std::filesystem::path FindDefault(const std::filesystem::path& assetRoot);
    // The icon face: $VELMORA_ICON_FONT, assets/Fonts/fontawesome-webfont.ttf, then
    // Debian's fonts-font-awesome; empty when there is none (icons then draw nothing).
    static std::filesystem::path FindIcons(const std::filesystem::path& assetRoot);
    // Labels write icons as these code points (the icon face's private-use area).
    static bool IsIcon(uint32_t codepoint) { return codepoint >= 0xF000 && codepoint <= 0xF8FF; }

    GLuint Texture() const { return _texture; }
    // Metrics at the given pixel size.
    float Ascent(float size) const { return _ascent * size / BakePixels; }
    float Descent(float size) const { return _descent * size / BakePixels; }  // negative
    float LineHeight(float size) const { return (_ascent - _descent + _lineGap) * size / BakePixels; }
    // The glyph of a code point ('?' for one the atlas lacks), at the given size.
    GlyphQuad Glyph(uint32_t codepoint, float size) const;
    bool Has(uint32_t codepoint) const { return _glyphs.count(codepoint) != 0; }
    float Advance(uint32_t codepoint, float size) const { return Glyph(codepoint, size).advance; }
    float Measure(std::string_view utf8, float size) const;

    // Decodes one UTF-8 code point at `i`, advancing it; bad bytes read as '?'.
    static uint32_t NextCodepoint(std::string_view s, size_t& i);

private:
    struct Baked {
        float x0, y0, x1, y1, u0, v0, u1, v1, advance;
    };
    const GlApi& _gl;
    GLuint _texture = 0;
    float _ascent = 0, _descent = 0, _lineGap = 0;
    std::unordered_map<uint32_t, Baked> _glyphs;
};

}  // namespace Velmora::Render
