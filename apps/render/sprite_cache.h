#pragma once
// Sprite textures by asset path ("UI/Coin" → <asset root>/UI/Coin.png), read once with
// stb_image. A path with no file reads as "no sprite" (0), and the image draws as a
// plain colour rect, as it does before the artists' files land.
#include "apps/render/gl_api.h"

#include <filesystem>
#include <string>
#include <unordered_map>

namespace Velmora::Render {

class SpriteCache {
public:
    SpriteCache(const GlApi& gl, std::filesystem::path assetRoot) : _gl(gl), _root(std::move(assetRoot)) {}
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // 0 when the sprite has no readable file (reported once on stderr when the file
    // exists but cannot be decoded).
    GLuint Find(const std::string& assetPath);

private:
    const GlApi& _gl;
    std::filesystem::path _root;
    std::unordered_map<std::string, GLuint> _textures;
};

}  // namespace Velmora::Render
