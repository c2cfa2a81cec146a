/*
 * Turns a sprite into quads or triangles in a UiDrawList, in screen pixels. Populate works out how
 * much of the rectangle the fill amount keeps, then either sends one textured quad or hands over
 * to a helper for polygons and rounded corners. Geometry is built for the full rectangle and the
 * kept part travels beside it as a clip, so a partly filled sprite is cut and not squeezed.
 * Nothing is cached between calls, as the vertices are rebuilt from the rectangle passed in.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/SpriteAtlas.h"

namespace Engine {

// Y grows upward, so Bottom keeps the rectangle's origin while Top and Right move it by the part
// removed. With X 100, width 200 and a fill of 0.25, Right gives X 250 and width 50.
UiRect Image::FilledPart(const UiRect& rect) const {
    float f = _fillAmount;
    switch (_fillOrigin) {
        case FillOrigin::Left:
            return {rect.X, rect.Y, rect.Width * f, rect.Height};
        case FillOrigin::Right:
            return {rect.X + rect.Width * (1.0f - f), rect.Y, rect.Width * f, rect.Height};
        case FillOrigin::Bottom:
            return {rect.X, rect.Y, rect.Width, rect.Height * f};
        case FillOrigin::Top:
            return {rect.X, rect.Y + rect.Height * (1.0f - f), rect.Width, rect.Height * f};
    }
    return rect;
}

void Image::Populate(const UiRect& rect, const Vector2& pixelsPerUnit, const Vector4& color,
                     UiDrawList& out) const {
    if (_fillAmount <= 0.0f) {
        return;
    }
    UiRect clip = _fillAmount < 1.0f ? FilledPart(rect) : rect;
    const SpriteAtlas& atlas = SpriteAtlas::Shared();
    // The solid region is the default, used for Solid and also for a rounded rectangle whose
    // radius comes out as zero.
    SpriteAtlas::Region region = atlas.Solid();
    uint32_t texture = UiTexture::Sprites;
    switch (_sprite.Shape) {
        case Sprite::Kind::Solid:
            break;
        case Sprite::Kind::Circle:
            region = atlas.Circle();
            break;
        case Sprite::Kind::Gradient:
            region = atlas.Gradient();
            break;
        case Sprite::Kind::TextureRegion:
            region = {_sprite.UvMin, _sprite.UvMax};
            texture = _sprite.Texture;
            break;
        case Sprite::Kind::Polygon:
            if (_sprite.Path) {
                AddPolygon(*_sprite.Path, rect, color, clip, out);
            }
            return;
        case Sprite::Kind::RoundedRect: {
            float radius = _sprite.CornerRadius * std::min(pixelsPerUnit.x, pixelsPerUnit.y);
            // The smaller axis scale keeps corners round, and half the shorter side is the limit
            // at which opposite corners meet. A radius of 20 units at scales 2 and 1.5 is 30
            // pixels, but a 200 by 40 rectangle cuts it to 20.
            radius = std::min(radius, std::min(rect.Width, rect.Height) * 0.5f);
            if (radius > 0.0f) {
                AddRoundedRect(rect, radius, color, clip, out);
                return;
            }
            break;
        }
    }
    out.AddClipped({rect.Min(), rect.Size(), region.UvMin, region.UvMax, color, texture}, clip);
}

void Image::AddPolygon(const VectorPath& path, const UiRect& rect, const Vector4& color, const UiRect& clip,
                       UiDrawList& out) {
    if (rect.Width <= 0.0f || rect.Height <= 0.0f) {
        return;
    }
    // Antialiased like a font's edge: the fill stops half a pixel inside the
    // outline and a one-pixel fringe fades to clear across it, at whatever
    // size the rectangle has on screen.
    constexpr float HalfFringe = 0.5f;
    constexpr float MaxMiter = 4.0f;  // keeps sharp points from spiking out
    const std::vector<Vector2>& points = path.Points();
    const std::size_t n = points.size();
    // Path points are fractions of the rectangle. The modulo closes the outline, and callers add n
    // before subtracting 1 because the index is unsigned.
    auto pixel = [&](std::size_t i) { return rect.Min() + points[i % n] * rect.Size(); };
    const Vector4 clear{color.r, color.g, color.b, 0.0f};
    out.BeginShape(clip);
    // Taken before this shape adds vertices. Point i then owns first + 2i (inner, full colour) and
    // first + 2i + 1 (outer, clear), which the index arithmetic below depends on.
    const auto first = static_cast<uint32_t>(out.Vertices.size());
    for (std::size_t i = 0; i < n; ++i) {
        Vector2 p = pixel(i);
        Vector2 before = Math::Normalize(p - pixel(i + n - 1));
        Vector2 after = Math::Normalize(pixel(i + 1) - p);
        // Outward normals of a counter-clockwise outline, averaged into a miter.
        Vector2 miter = (Vector2{before.y, -before.x} + Vector2{after.y, -after.x}) * 0.5f;
        float length2 = glm::dot(miter, miter);
        // Where the outline folds back on itself the two normals cancel, and dividing by their
        // squared length would blow up.
        if (length2 > 1e-6f) {
            // Dividing by the squared length puts the offset one unit from both edges. At a right
            // angle the normals (0, -1) and (1, 0) average to (0.5, -0.5), squared length 0.5,
            // which becomes (1, -1).
            miter *= std::min(1.0f / length2, MaxMiter);
        }
        out.AddVertex(p - miter * HalfFringe, color);
        out.AddVertex(p + miter * HalfFringe, clear);
    }
    const std::vector<uint32_t>& triangles = path.Triangles();
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        out.AddTriangle(first + 2 * triangles[t], first + 2 * triangles[t + 1], first + 2 * triangles[t + 2]);
    }
    for (uint32_t i = 0; i < n; ++i) {
        // The last point joins back to point 0, so the fringe closes around the outline.
        uint32_t j = (i + 1) % static_cast<uint32_t>(n);
        uint32_t inner0 = first + 2 * i;
        uint32_t inner1 = first + 2 * j;
        out.AddTriangle(inner0, inner1, inner1 + 1);
        out.AddTriangle(inner0, inner1 + 1, inner0 + 1);
    }
}

void Image::AddRoundedRect(const UiRect& rect, float radius, const Vector4& color, const UiRect& clip,
                           UiDrawList& out) const {
    // Nine slices: quarter circles in the corners, the circle's middle row
    // and column stretched along the edges and over the centre.
    SpriteAtlas::Region circle = SpriteAtlas::Shared().Circle();
    Vector2 uvCentre = (circle.UvMin + circle.UvMax) * 0.5f;
    const float xs[4] = {rect.X, rect.X + radius, rect.X + rect.Width - radius, rect.X + rect.Width};
    const float ys[4] = {rect.Y, rect.Y + radius, rect.Y + rect.Height - radius, rect.Y + rect.Height};
    // The repeated centre coordinate gives the middle slices zero texture width, which is what
    // stretches a single row or column of the circle.
    const float us[4] = {circle.UvMin.x, uvCentre.x, uvCentre.x, circle.UvMax.x};
    const float vs[4] = {circle.UvMax.y, uvCentre.y, uvCentre.y, circle.UvMin.y};  // bottom to top
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            Vector2 position{xs[column], ys[row]};
            Vector2 size{xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
            if (size.x <= 0.0f || size.y <= 0.0f) {
                continue;  // the middle slices vanish when the radius is half the rectangle
            }
            out.AddClipped({position,
                            size,
                            {us[column], vs[row + 1]},
                            {us[column + 1], vs[row]},
                            color,
                            UiTexture::Sprites},
                           clip);
        }
    }
}

}  // namespace Engine
