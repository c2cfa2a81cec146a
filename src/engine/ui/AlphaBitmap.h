#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

// An 8-bit coverage bitmap, rows stored top first: texture coordinate v = 0
// is row 0. The renderer uploads it as a one-channel texture and multiplies
// the quad colour's alpha by it.
struct AlphaBitmap {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;  // Width * Height bytes

    uint8_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }

    // White RGBA8 texels carrying the coverage as alpha, for renderers that
    // only take colour textures.
    std::vector<uint8_t> ToWhiteRgba() const {
        std::vector<uint8_t> rgba(Pixels.size() * 4, 255);
        for (std::size_t i = 0; i < Pixels.size(); ++i) {
            rgba[i * 4 + 3] = Pixels[i];
        }
        return rgba;
    }
};

}  // namespace Engine
