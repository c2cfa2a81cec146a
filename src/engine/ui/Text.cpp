/*
 * Lays out a string line by line and emits one font quad per visible glyph. Populate draws the
 * optional outline by running the same glyph pass with shifted positions, then runs it once more
 * for the text itself. The FontAtlas is looked up in the context on each call, and without one
 * nothing is drawn or measured.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/core/EngineContext.h"
#include "engine/ui/UiTexture.h"
#include "engine/ui/Utf8Reader.h"

namespace Engine {

Vector2 Text::PreferredSize() const {
    const FontAtlas* font = GetContext().Find<FontAtlas>();
    if (font == nullptr) {
        return {0.0f, 0.0f};
    }
    return font->Measure(_string, _fontSize, _style);
}

void Text::Populate(const UiRect& rect, const Vector2& pixelsPerUnit, const Vector4& color,
                    UiDrawList& out) const {
    const FontAtlas* font = GetContext().Find<FontAtlas>();
    if (font == nullptr || _string.empty()) {
        return;
    }
    if (_outlineWidth > 0.0f && _outlineColour.w > 0.0f && color.w > 0.0f) {
        // Eight copies around the glyphs, all before the glyphs themselves so
        // that no rim covers a neighbouring letter.
        const Vector4 rim{_outlineColour.x, _outlineColour.y, _outlineColour.z, _outlineColour.w * color.w};
        // One over the square root of two, so diagonal copies lie as far out as the straight ones.
        constexpr float Diagonal = 0.70710678f;
        const Vector2 directions[] = {{1.0f, 0.0f},          {-1.0f, 0.0f},         {0.0f, 1.0f},
                                      {0.0f, -1.0f},         {Diagonal, Diagonal},  {-Diagonal, Diagonal},
                                      {Diagonal, -Diagonal}, {-Diagonal, -Diagonal}};
        for (const Vector2& direction : directions) {
            AddGlyphs(*font, rect, pixelsPerUnit, direction * _outlineWidth, rim, out);
        }
    }
    AddGlyphs(*font, rect, pixelsPerUnit, {0.0f, 0.0f}, color, out);
}

void Text::AddGlyphs(const FontAtlas& font, const UiRect& rect, const Vector2& pixelsPerUnit,
                     const Vector2& offset, const Vector4& color, UiDrawList& out) const {
    // Layout runs in the element's units from the rectangle's bottom-left
    // corner; quads are then mapped to pixels.
    const Vector2 size{rect.Width / pixelsPerUnit.x, rect.Height / pixelsPerUnit.y};
    const float glyphScale = _fontSize / font.BakeSize();
    const float lineHeight = font.LineHeight(_fontSize, _style);
    const int lines = 1 + static_cast<int>(std::count(_string.begin(), _string.end(), '\n'));
    const float blockHeight = lines * lineHeight;
    // Relies on the declaration order of Alignment: MiddleRight is 5, giving row 1 and column 2.
    const int row = static_cast<int>(_alignment) / 3;     // 0 upper, 1 middle, 2 lower
    const int column = static_cast<int>(_alignment) % 3;  // 0 left, 1 centre, 2 right
    // Y grows upward, so this is the block's top edge. In a height of 100, a block of 40 starts at
    // 70 when centred and at 40 when lower.
    float top = row == 0 ? size.y : row == 1 ? (size.y + blockHeight) * 0.5f : blockHeight;
    float baseline = top - font.Ascent(_fontSize, _style);

    std::string_view text = _string;
    // The test includes text.size() so that a trailing newline still yields an empty last line,
    // matching the count in lines.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        // Left-aligned text starts at 0 and skips the measuring.
        float width = column == 0 ? 0.0f : font.LineWidth(line, _fontSize, _style);
        float penX = column == 0 ? 0.0f : column == 1 ? (size.x - width) * 0.5f : size.x - width;
        Utf8Reader reader(line);
        for (char32_t c; reader.Next(c);) {
            const FontAtlas::Glyph& glyph = font.Find(c, _style);
            // A glyph without width, as a space may be, adds no quad but still advances the pen.
            if (glyph.Size.x > 0.0f) {
                Vector2 local = Vector2{penX, baseline} + glyph.Offset * glyphScale + offset;
                out.Add({rect.Min() + local * pixelsPerUnit, glyph.Size * glyphScale * pixelsPerUnit,
                         glyph.UvMin, glyph.UvMax, color, UiTexture::Font});
            }
            penX += glyph.Advance * glyphScale;
        }
        baseline -= lineHeight;
        start = end + 1;
    }
}

}  // namespace Engine
