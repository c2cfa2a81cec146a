#include "engine/render/Texture.h"

#include <cassert>
#include <utility>

namespace Engine {

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, Filter filter)
    : _width(width), _height(height), _filter(filter), _pixels(std::move(rgba)) {
    assert(width > 0 && height > 0 && "texture size must be positive");
    assert(_pixels.size() == static_cast<std::size_t>(width) * height * 4 &&
           "texture needs width × height × 4 bytes");
}

void Texture::SetPixels(std::vector<uint8_t> rgba) {
    assert(rgba.size() == _pixels.size() && "texture pixels cannot change size");
    _pixels = std::move(rgba);
    ++_version;
}

}  // namespace Engine
