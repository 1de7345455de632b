#pragma once
// A named tile that a tile map places in cells; several cells may share one tile.
#include <string>

namespace Velmora::Platform {

struct Tile {
    std::string name;
    std::string sprite;  // asset path, for the renderer
};

}  // namespace Velmora::Platform
