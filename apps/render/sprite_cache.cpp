#include "apps/render/sprite_cache.h"

#include "apps/render/painter_2d.h"

#include <stb_image.h>

#include <iostream>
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
    std::filesystem::path file = _root / assetPath;
    if (!file.has_extension()) file += ".png";
    // Sprites come only from inside the asset folder.
    const auto rel = std::filesystem::weakly_canonical(file).lexically_relative(std::filesystem::weakly_canonical(_root));
    const bool inside = !rel.empty() && *rel.begin() != "..";
    if (inside && std::filesystem::is_regular_file(file)) {
        int w = 0, h = 0, n = 0;
        stbi_set_flip_vertically_on_load(1);  // our v goes up
        unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &n, 4);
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
