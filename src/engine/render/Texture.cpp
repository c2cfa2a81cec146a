/*
 * Takes over an image's pixels, checks their byte count and counts each replacement, so that a
 * changed version reveals new pixels.
 */
#include "engine/render/Texture.h"

#include <utility>

#include "engine/core/Assert.h"

namespace Engine {

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, Filter filter)
    : _width(width), _height(height), _filter(filter), _pixels(std::move(rgba)) {
    VOLLEY_ASSERT(width > 0 && height > 0, "a texture is at least 1 × 1 pixels");
    // Checks the member because rgba has already been moved from; widening first keeps the product
    // out of int.
    VOLLEY_ASSERT(_pixels.size() == static_cast<std::size_t>(width) * height * 4,
                  "a texture takes width × height × 4 bytes of RGBA pixels");
}

void Texture::SetPixels(std::vector<uint8_t> rgba) {
    VOLLEY_ASSERT(rgba.size() == _pixels.size(),
                  "SetPixels keeps the texture's size: make a new Texture to resize it");
    _pixels = std::move(rgba);
    ++_version;
}

}  // namespace Engine
