#pragma once
// Sprite textures by asset path ("UI/Coin" → <asset root>/UI/Coin.png), read once with
// stb_image. "Icons/<name>" is an icon of the icon font (platform/ui/icon_glyphs.h),
// rasterised once in white so that the image's colour tints it. A path with no file
// reads as "no sprite" (0), and the image draws as a plain colour rect, as it does
// before the artists' files land.
#include "apps/render/gl_api.h"

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace Velmora::Render {

class SpriteCache {
public:
    // `iconFont` may be empty: icon sprites then read as "no sprite".
    SpriteCache(const GlApi& gl, std::filesystem::path assetRoot, std::filesystem::path iconFont = {})
        : _gl(gl), _root(std::move(assetRoot)), _iconFont(std::move(iconFont)) {}
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // 0 when the sprite has no readable file (reported once on stderr when the file
    // exists but cannot be decoded).
    GLuint Find(const std::string& assetPath);

    static constexpr int IconPixels = 128;

private:
    GLuint Icon(const std::string& name);

    const GlApi& _gl;
    std::filesystem::path _root;
    std::filesystem::path _iconFont;
    std::vector<unsigned char> _iconFontBytes;  // read at the first icon
    std::unordered_map<std::string, GLuint> _textures;
};

}  // namespace Velmora::Render
