#pragma once
// Texture: an RGBA8 image kept on the CPU side, uploaded by the renderer on
// first use and again after the graphics context was lost or the pixels
// changed. Pixels are rows of width × 4 bytes, top row first (as images and
// font atlases are laid out); texture coordinate v = 0 is the top row.
#include <cstdint>
#include <vector>

#include "engine/scene/Object.h"

namespace Engine {

class Texture final : public Object {
public:
    enum class Filter { Linear, Nearest };

    // `rgba` holds width × height × 4 bytes.
    Texture(int width, int height, std::vector<uint8_t> rgba, Filter filter = Filter::Linear);

    int Width() const { return _width; }
    int Height() const { return _height; }
    Filter GetFilter() const { return _filter; }
    const std::vector<uint8_t>& Pixels() const { return _pixels; }

    // Replaces the pixels (same size); the renderer uploads them before the next draw.
    void SetPixels(std::vector<uint8_t> rgba);
    // Grows by one at every change of the pixels.
    uint32_t Version() const { return _version; }

private:
    int _width;
    int _height;
    Filter _filter;
    std::vector<uint8_t> _pixels;
    uint32_t _version = 0;
};

}  // namespace Engine
