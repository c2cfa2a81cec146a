#include "engine/ui/SpriteAtlas.h"

#include <cmath>

namespace Engine {

namespace {

constexpr int SpriteAtlasWidth = 128;
constexpr int SpriteAtlasHeight = 64;
constexpr int CircleSize = 64;  // cell at x 0..63
// One empty texel column between cells: bilinear sampling at a cell's edge
// must not pick up its neighbour.
constexpr int SolidX = 65;  // 8 x 8 white block
constexpr int SolidSize = 8;
constexpr int GradientX = 74;  // 8 columns, 64 rows
constexpr int GradientWidth = 8;

}  // namespace

SpriteAtlas::SpriteAtlas() {
    _bitmap.Width = SpriteAtlasWidth;
    _bitmap.Height = SpriteAtlasHeight;
    _bitmap.Pixels.assign(static_cast<std::size_t>(SpriteAtlasWidth) * SpriteAtlasHeight, 0);
    auto set = [this](int x, int y, float alpha) {
        _bitmap.Pixels[static_cast<std::size_t>(y) * SpriteAtlasWidth + x] =
            static_cast<uint8_t>(std::lround(Math::Clamp01(alpha) * 255.0f));
    };

    // The circle leaves its outermost texel ring empty, so bilinear sampling
    // softens the edge instead of cutting it at the texture border.
    const float centre = CircleSize * 0.5f;
    const float radius = centre - 1.0f;
    for (int y = 0; y < CircleSize; ++y) {
        for (int x = 0; x < CircleSize; ++x) {
            float distance = std::hypot(x + 0.5f - centre, y + 0.5f - centre);
            set(x, y, radius - distance + 0.5f);
        }
    }
    for (int y = 0; y < SolidSize; ++y) {
        for (int x = SolidX; x < SolidX + SolidSize; ++x) {
            set(x, y, 1.0f);
        }
    }
    for (int y = 0; y < SpriteAtlasHeight; ++y) {
        for (int x = GradientX; x < GradientX + GradientWidth; ++x) {
            set(x, y, static_cast<float>(y) / (SpriteAtlasHeight - 1));  // row 0 (top) transparent
        }
    }

    const Vector2 texel{1.0f / SpriteAtlasWidth, 1.0f / SpriteAtlasHeight};
    Vector2 solid = Vector2{SolidX + SolidSize * 0.5f, SolidSize * 0.5f} * texel;
    _solid = {solid, solid};
    _circle = {Vector2{0.0f, 0.0f}, Vector2{CircleSize * texel.x, CircleSize * texel.y}};
    // Texel centres of the first and last rows, so the ends reach exactly 0 and 1.
    float gradientU = (GradientX + GradientWidth * 0.5f) * texel.x;
    _gradient = {Vector2{gradientU, 0.5f * texel.y},
                 Vector2{gradientU, (SpriteAtlasHeight - 0.5f) * texel.y}};
}

const SpriteAtlas& SpriteAtlas::Shared() {
    static const SpriteAtlas atlas;
    return atlas;
}

}  // namespace Engine
