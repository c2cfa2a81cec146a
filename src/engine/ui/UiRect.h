#pragma once

#include "engine/core/Math.h"

namespace Engine {

// An axis-aligned rectangle: X, Y is the bottom-left corner (y up, as screen
// pixels), Width and Height are not negative. Units depend on the caller:
// screen pixels or canvas units.
struct UiRect {
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;

    // The rectangle spanned by two corners, in any order.
    static UiRect FromCorners(const Vector2& a, const Vector2& b) {
        Vector2 min = glm::min(a, b);
        Vector2 max = glm::max(a, b);
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    Vector2 Min() const { return {X, Y}; }
    Vector2 Max() const { return {X + Width, Y + Height}; }
    Vector2 Size() const { return {Width, Height}; }
    Vector2 Center() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }

    // Edges count as inside, so a tap on a button's border still hits it.
    bool Contains(const Vector2& point) const {
        return point.x >= X && point.x <= X + Width && point.y >= Y && point.y <= Y + Height;
    }

    // Shares some area with `other`; rectangles that only touch do not overlap.
    bool Overlaps(const UiRect& other) const {
        return X < other.X + other.Width && other.X < X + Width && Y < other.Y + other.Height &&
               other.Y < Y + Height;
    }

    bool operator==(const UiRect&) const = default;
};

}  // namespace Engine
