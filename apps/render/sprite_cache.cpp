/*
 * Turns sprite paths into GL textures and keeps each result in one map for the life of the cache.
 * Find answers from the map first, then sends "Icons/" paths to Icon, which rasterises a glyph,
 * and reads other paths as image files under the asset root. Both routes store what they got, 0
 * included, so a path that failed is neither tried nor reported again. The destructor deletes the
 * textures, so the GL context has to be alive then.
 */
#include "apps/render/sprite_cache.h"

#include "apps/render/painter_2d.h"

#include "platform/assets/asset_database.h"
#include "platform/assets/confined_file.h"
#include "platform/ui/icon_glyphs.h"

#include <stb_image.h>
#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

namespace Velmora::Render {

SpriteCache::~SpriteCache() {
    for (auto& [path, texture] : _textures)
        if (texture) _gl.DeleteTextures(1, &texture);
}

GLuint SpriteCache::Find(const std::string& assetPath) {
    if (assetPath.empty()) return 0;
    if (auto it = _textures.find(assetPath); it != _textures.end()) return it->second;
    GLuint texture = 0;
    // The prefix is six characters long, so "Icons/Gear" asks Icon for "Gear".
    if (assetPath.starts_with("Icons/")) {
        texture = Icon(assetPath.substr(6));
        _textures.emplace(assetPath, texture);
        return texture;
    }
    std::filesystem::path relative = assetPath;
    // "UI/Coin" becomes "UI/Coin.png", while "UI/Coin.jpg" keeps its own ending.
    if (!relative.has_extension()) relative += ".png";
    const std::filesystem::path file = _root / relative;
    // Sprites come only from inside the asset folder, checked and opened in one step.
    const Platform::ConfinedRead read = relative.is_absolute() ? Platform::ConfinedRead{Platform::ConfinedRead::Status::Outside, {}, {}}
                                                               : Platform::ReadConfinedFile(_root, relative, Platform::AssetDatabase::MaxAssetBytes);
    using Status = Platform::ConfinedRead::Status;
    // Each failure named here prints its cause and goes on with texture still 0; any other status
    // but Read does the same without a message.
    if (read.status == Status::Outside || read.status == Status::Changed)
        std::cerr << "Sprite '" << assetPath << "': " << file << " leaves the asset folder\n";
    else if (read.status == Status::LinkLoop)
        std::cerr << "Sprite '" << assetPath << "': " << file << " is a symbolic link loop\n";
    else if (read.status == Status::Unreadable)
        std::cerr << "Sprite '" << assetPath << "': cannot read " << file << ": " << read.problem << "\n";
    else if (read.status == Status::TooLarge)
        std::cerr << "Sprite '" << assetPath << "': " << file << " is too large to load: " << read.problem << "\n";
    if (read.status == Status::Read) {
        int w = 0, h = 0, n = 0;
        // The flag is global to stb_image and outlasts this load, so it is set before each decode
        // instead of being assumed.
        stbi_set_flip_vertically_on_load(1);  // our v goes up
        unsigned char* pixels =
            stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(read.bytes.data()), static_cast<int>(read.bytes.size()),
                                  &w, &h, &n, 4);
        if (pixels) {
            texture = CreateTexture(_gl, w, h, pixels, true);
            stbi_image_free(pixels);
        } else {
            std::cerr << "Sprite '" << assetPath << "': cannot decode " << file << ": " << stbi_failure_reason() << "\n";
        }
    }
    _textures.emplace(assetPath, texture);
    return texture;
}

}  // namespace Velmora::Render

namespace Velmora::Render {

GLuint SpriteCache::Icon(const std::string& name) {
    const auto glyph = std::find_if(Platform::IconGlyphs.begin(), Platform::IconGlyphs.end(),
                                    [&](const Platform::IconGlyph& g) { return g.name == name; });
    if (glyph == Platform::IconGlyphs.end()) {
        std::cerr << "Sprite 'Icons/" << name << "': no such icon\n";
        return 0;
    }
    if (_iconFont.empty()) return 0;
    // The bytes stay in a member because stb_truetype's font info points into them instead of
    // copying; later icons also skip the file read.
    if (_iconFontBytes.empty()) {
        std::ifstream in(_iconFont, std::ios::binary);
        _iconFontBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    stbtt_fontinfo info;
    // The empty test has to come first, since the offset lookup already reads the font data.
    if (_iconFontBytes.empty() ||
        !stbtt_InitFont(&info, _iconFontBytes.data(), stbtt_GetFontOffsetForIndex(_iconFontBytes.data(), 0))) {
        std::cerr << "Icon font " << _iconFont << " cannot be read\n";
        // With the path cleared, later icons return at the empty check above, so a bad font is
        // reported once.
        _iconFont.clear();
        return 0;
    }
    // The glyph fills the square but for a small margin, centred both ways.
    constexpr int N = IconPixels, Margin = 6;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // A glyph without an outline leaves the box at zeros; the max with 1 below then keeps the
    // scale from dividing by zero.
    stbtt_GetCodepointBox(&info, static_cast<int>(glyph->codepoint), &x0, &y0, &x1, &y1);
    const int w = std::max(1, x1 - x0), h = std::max(1, y1 - y0);
    // The longer side gets 128 - 2 * 6 = 116 pixels: a box of 1000 by 800 font units scales by
    // 0.116 to about 116 by 93.
    const float scale = static_cast<float>(N - 2 * Margin) / static_cast<float>(std::max(w, h));
    int bw = 0, bh = 0, bx = 0, by = 0;
    unsigned char* bitmap = stbtt_GetCodepointBitmap(&info, scale, scale, static_cast<int>(glyph->codepoint), &bw, &bh, &bx, &by);
    if (!bitmap) return 0;
    std::vector<unsigned char> rgba(static_cast<size_t>(N) * N * 4, 255);
    // Colour stays white even where alpha is 0, so texture filtering at the glyph's rim brings in
    // no dark fringe.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 0;
    // For bh = 92, oy is 18: bitmap row 0 lands on texture row 127 - 18 = 109 and row 91 on row
    // 18.
    const int ox = (N - bw) / 2, oy = (N - bh) / 2;
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
            const int tx = ox + x, ty = N - 1 - (oy + y);  // bitmap rows go down, our v goes up
            if (tx < 0 || tx >= N || ty < 0 || ty >= N) continue;
            rgba[static_cast<size_t>((ty * N + tx) * 4 + 3)] = bitmap[y * bw + x];
        }
    stbtt_FreeBitmap(bitmap, nullptr);
    return CreateTexture(_gl, N, N, rgba.data(), true);
}

}  // namespace Velmora::Render
