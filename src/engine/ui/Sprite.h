#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/ui/UiTexture.h"
#include "engine/ui/VectorPath.h"

namespace Engine {

// What an Image draws: a procedural shape from the sprite atlas, or a region
// of an application texture.
struct Sprite {
    enum class Kind {
        Solid,          // the image's colour over its whole rectangle
        RoundedRect,    // corners of CornerRadius canvas units that keep their shape at any size
        Circle,         // an ellipse filling the rectangle
        Gradient,       // alpha falls from 1 at the bottom edge to 0 at the top edge
        TextureRegion,  // UvMin..UvMax of texture Texture
        Polygon,        // the filled outline Path, sharp at any size
    };

    Kind Shape = Kind::Solid;
    float CornerRadius = 0.0f;
    uint32_t Texture = UiTexture::Sprites;
    // Texture coordinates at the rectangle's top-left and bottom-right corners.
    Vector2 UvMin{0.0f, 0.0f};
    Vector2 UvMax{1.0f, 1.0f};
    // For polygons; sprites are equal when they share one path.
    std::shared_ptr<const VectorPath> Path;

    static Sprite Solid() { return {}; }
    static Sprite RoundedRect(float cornerRadius) {
        return {Kind::RoundedRect, cornerRadius, UiTexture::Sprites, {0.0f, 0.0f}, {1.0f, 1.0f}, nullptr};
    }
    static Sprite Circle() { return Of(Kind::Circle); }
    static Sprite Gradient() { return Of(Kind::Gradient); }
    // Texture coordinates default to the whole texture, v = 0 at its top row.
    static Sprite Region(uint32_t texture, const Vector2& uvMin = {0.0f, 0.0f},
                         const Vector2& uvMax = {1.0f, 1.0f}) {
        return {Kind::TextureRegion, 0.0f, texture, uvMin, uvMax, nullptr};
    }
    static Sprite Polygon(std::shared_ptr<const VectorPath> path) {
        Sprite sprite;
        sprite.Shape = Kind::Polygon;
        sprite.Path = std::move(path);
        return sprite;
    }

    bool operator==(const Sprite&) const = default;

private:
    static Sprite Of(Kind shape) {
        Sprite sprite;
        sprite.Shape = shape;
        return sprite;
    }
};

}  // namespace Engine
