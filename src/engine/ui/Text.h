#pragma once
#include <string>
#include <string_view>

#include "engine/ui/FontAtlas.h"
#include "engine/ui/Graphic.h"

namespace Engine {

// A UTF-8 label in its element's rectangle, drawn with the current FontAtlas.
// Lines break at '\n' only; text that does not fit overflows its rectangle.
// The font size is in canvas units (see FontAtlas for what it measures).
class Text : public Graphic {
public:
    // Rows of three (upper, middle, lower), each left, centre, right.
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
    };

    const std::string& String() const { return _string; }
    // Reuses the string's storage, so a label updated every frame with text
    // of similar length does not allocate.
    void SetString(std::string_view text) { _string.assign(text.data(), text.size()); }

    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    Alignment GetAlignment() const { return _alignment; }
    void SetAlignment(Alignment alignment) { _alignment = alignment; }
    FontAtlas::Style FontStyle() const { return _style; }
    void SetFontStyle(FontAtlas::Style style) { _style = style; }

    // A rim of `colour` `width` canvas units wide drawn under the glyphs, so
    // that text stays readable over a busy or pale scene; width 0 draws none.
    // The rim fades with the text's own alpha.
    const Vector4& OutlineColour() const { return _outlineColour; }
    float OutlineWidth() const { return _outlineWidth; }
    void SetOutline(const Vector4& colour, float width) {
        _outlineColour = colour;
        _outlineWidth = width;
    }
    void SetOutlineColour(const Vector4& colour) { _outlineColour = colour; }
    void SetOutlineWidth(float width) { _outlineWidth = width; }

    // The size the text needs, in canvas units; zero without a font atlas.
    Vector2 PreferredSize() const;

protected:
    void Populate(const UiRect& rect, const Vector2& pixelsPerUnit, const Vector4& color,
                  UiDrawList& out) const override;

private:
    void AddGlyphs(const FontAtlas& font, const UiRect& rect, const Vector2& pixelsPerUnit,
                   const Vector2& offset, const Vector4& color, UiDrawList& out) const;

    std::string _string;
    float _fontSize = 32.0f;
    Alignment _alignment = Alignment::MiddleCenter;
    FontAtlas::Style _style = FontAtlas::Style::Regular;
    Vector4 _outlineColour{0.0f, 0.0f, 0.0f, 0.6f};
    float _outlineWidth = 0.0f;
};

}  // namespace Engine
