#pragma once
// Bit masks of layers 0..31, as ray casts and the collision matrix take them.
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace Velmora::Platform {

struct LayerMask {
    static constexpr uint32_t All = 0xFFFFFFFFu;
    static constexpr int IgnoreRaycastLayer = 2;
    // Every layer but "Ignore Raycast": what a ray cast tests when no mask is given.
    static constexpr uint32_t DefaultRaycastLayers = All & ~(1u << IgnoreRaycastLayer);

    static uint32_t Bit(int layer) {
        if (layer < 0 || layer > 31) throw std::out_of_range("Layer " + std::to_string(layer) + " is outside 0..31");
        return 1u << layer;
    }
    static uint32_t Of(std::initializer_list<int> layers) {
        uint32_t m = 0;
        for (int l : layers) m |= Bit(l);
        return m;
    }
    static bool Contains(uint32_t mask, int layer) { return (mask >> layer) & 1u; }
};

}  // namespace Velmora::Platform
