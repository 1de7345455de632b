/*
 * Bakes a TrueType face into one alpha texture and answers layout questions from a table of glyph
 * boxes. The constructor does all the file reading, rasterising and uploading; after it, Glyph,
 * Advance and Measure only look up the table and scale from the bake size. Text goes through
 * NextCodepoint first, and whatever the table lacks falls back to '?'. The GlApi is held by
 * reference, so it must outlive the font, and its context must be current when the font is made
 * and destroyed.
 */
#include "apps/render/font.h"

#include "apps/render/painter_2d.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Velmora::Render {

namespace {
constexpr int AtlasSize = 1024;
// A run of consecutive code points: {32, 95} covers 32 to 126.
struct Range {
    int first, count;
};
// ASCII, Latin-1, general punctuation (dashes, quotes, bullet, ellipsis), arrows, ✓ ✗ ★.
constexpr Range Ranges[] = {{32, 95}, {160, 96}, {0x2010, 24}, {0x2190, 4}, {0x2713, 6}, {0x2605, 2}};
}  // namespace

std::filesystem::path Font::FindDefault(const std::filesystem::path& assetRoot) {
    std::vector<std::filesystem::path> places;
    // An unset or empty variable is passed over, and one that names no regular file falls through
    // to the next place.
    if (const char* env = std::getenv("VELMORA_FONT"); env && *env) places.emplace_back(env);
    places.push_back(assetRoot / "Fonts" / "DejaVuSans.ttf");
    places.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    std::string looked;
    for (const auto& p : places) {
        if (std::filesystem::is_regular_file(p)) return p;
        looked += "\n  " + p.string();
    }
    throw std::runtime_error("No font for the labels; looked for DejaVu Sans at:" + looked +
                             "\n(install Debian's fonts-dejavu-core or set VELMORA_FONT to a .ttf file)");
}

std::filesystem::path Font::FindIcons(const std::filesystem::path& assetRoot) {
    std::vector<std::filesystem::path> places;
    if (const char* env = std::getenv("VELMORA_ICON_FONT"); env && *env) places.emplace_back(env);
    places.push_back(assetRoot / "Fonts" / "fontawesome-webfont.ttf");
    places.emplace_back("/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf");
    for (const auto& p : places)
        if (std::filesystem::is_regular_file(p)) return p;
    // Having no icons is not an error, but the constructor throws on a file it cannot read, so
    // test for the empty path before making a Font from it.
    return {};
}

Font::Font(const GlApi& gl, const std::filesystem::path& file, std::span<const uint32_t> codepoints) : _gl(gl) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot read the font file '" + file.string() + "'");
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // The empty test must come first, as stb reads the buffer without knowing its length. The info
    // points into bytes, which must stay alive until baking is done.
    if (bytes.empty() || !stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0)))
        throw std::runtime_error("The font file '" + file.string() + "' is not a TrueType font");
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // This scale makes ascent minus descent exactly 48 pixels. With 1900 and -500 font units it is
    // 48 / 2400 = 0.02, giving 38 and -10.
    const float scale = stbtt_ScaleForPixelHeight(&info, BakePixels);
    _ascent = static_cast<float>(ascent) * scale;
    _descent = static_cast<float>(descent) * scale;
    _lineGap = static_cast<float>(gap) * scale;

    std::vector<unsigned char> alpha(AtlasSize * AtlasSize, 0);
    stbtt_pack_context pack;
    // Two pixels of padding keep filtering from picking up a neighbouring glyph.
    if (!stbtt_PackBegin(&pack, alpha.data(), AtlasSize, AtlasSize, 0, 2, nullptr))
        throw std::runtime_error("Cannot start baking the font '" + file.string() + "'");
    // Glyphs are rasterised at double resolution both ways, yet stb still reports quads and
    // advances in bake pixels, so the metrics need no correction.
    stbtt_PackSetOversampling(&pack, 2, 2);
    std::vector<Range> ranges(std::begin(Ranges), std::end(Ranges));
    if (!codepoints.empty()) {
        // Chosen code points replace the text ranges. An icon face thus has no '?' unless it is
        // asked for, and an unknown code point then gives an empty glyph.
        ranges.clear();
        for (uint32_t cp : codepoints) ranges.push_back({static_cast<int>(cp), 1});
    }
    for (const Range& r : ranges) {
        // The entries start zeroed, so a glyph that stb could not place stays zero and is skipped
        // below.
        std::vector<stbtt_packedchar> chars(static_cast<size_t>(r.count));
        stbtt_PackFontRange(&pack, bytes.data(), 0, BakePixels, r.first, r.count, chars.data());
        for (int i = 0; i < r.count; ++i) {
            const stbtt_packedchar& c = chars[static_cast<size_t>(i)];
            // Both tests are needed: a blank such as the space may have no box but has an advance,
            // and must be kept.
            if (c.x1 == c.x0 && c.xadvance == 0) continue;  // not in the face
            float px = 0, py = 0;
            stbtt_aligned_quad q;
            // The pen restarts at zero for each glyph, so the quad is relative to it; the last 0
            // turns off snapping to whole pixels. A glyph from 30 above to 5 below the baseline
            // comes as y0 = -30, y1 = 5 and is stored as -5 and 30.
            stbtt_GetPackedQuad(chars.data(), AtlasSize, AtlasSize, i, &px, &py, &q, 0);
            // stb's quads are y down from the baseline; ours are y up, and the atlas rows
            // go up in v as the texture is uploaded row 0 first.
            _glyphs[static_cast<uint32_t>(r.first + i)] = {q.x0, -q.y1, q.x1, -q.y0, q.s0, q.t1, q.s1, q.t0, c.xadvance};
        }
    }
    stbtt_PackEnd(&pack);

    // Every texel is white and only alpha carries the shape, so smooth edges do not darken when
    // the glyph is tinted.
    std::vector<unsigned char> rgba(static_cast<size_t>(AtlasSize) * AtlasSize * 4, 255);
    for (size_t i = 0; i < alpha.size(); ++i) rgba[i * 4 + 3] = alpha[i];
    _texture = CreateTexture(_gl, AtlasSize, AtlasSize, rgba.data(), true);
}

Font::~Font() { _gl.DeleteTextures(1, &_texture); }

GlyphQuad Font::Glyph(uint32_t codepoint, float size) const {
    auto it = _glyphs.find(codepoint);
    if (it == _glyphs.end()) it = _glyphs.find('?');
    // Zero advance too, so the pen does not move.
    if (it == _glyphs.end()) return {0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Baked& b = it->second;
    // At size 24 this is 0.5, so an advance of 30 becomes 15; texture coordinates are not scaled.
    const float k = size / BakePixels;
    return {b.x0 * k, b.y0 * k, b.x1 * k, b.y1 * k, b.u0, b.v0, b.u1, b.v1, b.advance * k};
}

float Font::Measure(std::string_view utf8, float size) const {
    float w = 0;
    // NextCodepoint moves i by at least one byte even on bad input, which is what ends this loop.
    // Advances are simply added, without kerning.
    for (size_t i = 0; i < utf8.size();) w += Advance(NextCodepoint(utf8, i), size);
    return w;
}

uint32_t Font::NextCodepoint(std::string_view s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of bytes that follow; a stray continuation byte
    // gives -1. The caller must ensure that i is inside the string.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A sequence cut off by the end of the string is bad too: three-byte text with only two bytes
    // left has 0 + 2 >= 2.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return '?';
    }
    // The mask keeps the lead byte's payload. For E2 82 AC it is 0x0F, leaving 2; the loop then
    // makes 0x82 and finally 0x20AC, the euro sign.
    uint32_t cp = extra == 0 ? c : (c & (0x3Fu >> extra));
    for (int k = 1; k <= extra; ++k) {
        const auto n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((n >> 6) != 2) {
            // Only the lead byte is consumed, so the byte that broke the sequence is read again as
            // a start of its own: E9 'a' gives '?' and then 'a'.
            ++i;
            return '?';
        }
        cp = (cp << 6) | (n & 0x3Fu);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

}  // namespace Velmora::Render
