#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/AlphaBitmap.h"

namespace Engine {

// The UI's glyphs: a regular and a bold face baked once, on the CPU, into one
// alpha texture (UiTexture::Font), with the metrics to measure and lay out
// text. Glyphs are baked at one pixel size and scaled to any font size. The
// application makes one at start-up; Text reads the current one and draws
// nothing while there is none (headless runs need no font).
//
// A font size is the height from the deepest descender to the highest
// ascender, in whatever unit the caller works in (canvas units for Text).
// Baked: printable ASCII, Latin-1, typographic quotes, dashes, bullet,
// ellipsis, euro and minus signs; other code points draw the replacement
// glyph.
class FontAtlas {
public:
    enum class Style { Regular, Bold };

    // One baked glyph, in pixels of the bake size, y up.
    struct Glyph {
        char32_t Codepoint = 0;
        Vector2 Offset;  // bitmap's bottom-left corner from the pen on the baseline
        Vector2 Size;    // bitmap size; zero for blanks
        Vector2 UvMin;   // texture coordinates at the bitmap's top-left corner
        Vector2 UvMax;   // and at its bottom-right corner
        float Advance = 0.0f;
    };

    static constexpr const char* DefaultRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* DefaultBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr float DefaultBakeSize = 48.0f;

    // Reads and bakes both faces; throws std::runtime_error naming the file
    // that cannot be read or is no font.
    explicit FontAtlas(const std::string& regularPath = DefaultRegularPath,
                       const std::string& boldPath = DefaultBoldPath, float bakeSize = DefaultBakeSize);

    const AlphaBitmap& Bitmap() const { return _bitmap; }
    float BakeSize() const { return _bakeSize; }

    // The glyph of a code point, or the replacement glyph.
    const Glyph& Find(char32_t codepoint, Style style = Style::Regular) const;

    // Distance from the baseline up to the ascender line, and from one
    // baseline to the next, at `fontSize`.
    float Ascent(float fontSize, Style style = Style::Regular) const;
    float LineHeight(float fontSize, Style style = Style::Regular) const;

    // Advance width of a single line (no line breaks looked at).
    float LineWidth(std::string_view line, float fontSize, Style style = Style::Regular) const;
    // Width of the widest line and height of all lines ('\n' breaks lines);
    // zero for empty text.
    Vector2 Measure(std::string_view text, float fontSize, Style style = Style::Regular) const;

private:
    static constexpr std::size_t DirectCount = 256;

    struct Face {
        std::vector<Glyph> Glyphs;  // sorted by code point
        std::size_t Fallback = 0;
        // Glyph index of each code point below DirectCount, without a search.
        std::array<uint16_t, DirectCount> Direct{};
        float Ascent = 0.0f;      // fraction of the font size
        float LineHeight = 0.0f;  // fraction of the font size
    };

    const Face& FaceOf(Style style) const { return _faces[style == Style::Bold ? 1 : 0]; }
    static const Glyph& FindInFace(const Face& face, char32_t codepoint);

    Face _faces[2];
    AlphaBitmap _bitmap;
    float _bakeSize;
};

}  // namespace Engine
