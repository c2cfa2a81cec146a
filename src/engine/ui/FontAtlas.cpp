/*
 * Bakes two TrueType faces into one alpha bitmap with stb_truetype and answers glyph and text-size
 * queries from the result. The constructor packs the same code points for both faces, then turns
 * stb's records into Glyphs sorted by code point. Find uses a direct table for low code points and
 * a binary search for the rest; LineWidth and Measure build on it and scale from the bake size.
 */
#include "engine/ui/FontAtlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <stb_truetype.h>

#include "engine/ui/Utf8Reader.h"

namespace Engine {

namespace {

constexpr int AtlasWidth = 1024;
constexpr int MaximumAtlasHeight = 4096;
// Empty texels between glyphs, so that filtered sampling at an edge does not pick up a neighbour.
constexpr int GlyphPadding = 1;

std::vector<int> BakedCodepoints() {
    std::vector<int> codepoints;
    for (int c = 0x20; c <= 0x7E; ++c) {
        codepoints.push_back(c);
    }
    for (int c = 0xA0; c <= 0xFF; ++c) {
        codepoints.push_back(c);
    }
    // New entries must keep the ascending order. The replacement character has to stay in the
    // list: a face's Fallback is set only when it is met, and would otherwise remain 0, the space.
    for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2212, 0xFFFD}) {
        codepoints.push_back(c);
    }
    return codepoints;  // ascending, as Find's binary search needs
}

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error(path + ": cannot read the font file");
    }
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// stb keeps pointers into Data, so it must stay alive and unmoved until packing is done. Packed
// runs parallel to the code point list.
struct FaceSource {
    std::vector<unsigned char> Data;
    std::vector<stbtt_packedchar> Packed;
};

}  // namespace

FontAtlas::FontAtlas(const std::string& regularPath, const std::string& boldPath, float bakeSize)
    : _bakeSize(bakeSize) {
    std::vector<int> codepoints = BakedCodepoints();
    const std::string* paths[2] = {&regularPath, &boldPath};
    FaceSource sources[2];
    for (int i = 0; i < 2; ++i) {
        sources[i].Data = ReadFile(*paths[i]);
        sources[i].Packed.resize(codepoints.size());
        stbtt_fontinfo info;
        int offset = stbtt_GetFontOffsetForIndex(sources[i].Data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&info, sources[i].Data.data(), offset)) {
            throw std::runtime_error(*paths[i] + ": not a TrueType font");
        }
        int ascent = 0;
        int descent = 0;
        int lineGap = 0;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
        // stb gives descent as a negative number, so the difference is the full height. With
        // ascent 1500, descent -500 and gap 200, height is 2000, Ascent 0.75 and LineHeight 1.1;
        // at font size 20 that is 15 and 22.
        float height = static_cast<float>(ascent - descent);
        _faces[i].Ascent = ascent / height;
        _faces[i].LineHeight = (ascent - descent + lineGap) / height;
    }

    // Grow the texture until every glyph of both faces fits.
    bool packed = false;
    // Tries heights 512, 1024, 2048 and 4096. Each try starts from a blank bitmap, as a failed one
    // may leave glyphs behind.
    for (int height = 512; !packed && height <= MaximumAtlasHeight; height *= 2) {
        _bitmap.Width = AtlasWidth;
        _bitmap.Height = height;
        _bitmap.Pixels.assign(static_cast<std::size_t>(AtlasWidth) * height, 0);
        stbtt_pack_context context;
        if (!stbtt_PackBegin(&context, _bitmap.Pixels.data(), AtlasWidth, height, 0, GlyphPadding, nullptr)) {
            throw std::runtime_error("font atlas: cannot start packing");
        }
        packed = true;
        for (FaceSource& source : sources) {
            stbtt_pack_range range{};
            // A positive size means ascender to descender in stb, the same measure this class uses
            // for font sizes.
            range.font_size = bakeSize;
            range.array_of_unicode_codepoints = codepoints.data();
            range.num_chars = static_cast<int>(codepoints.size());
            range.chardata_for_range = source.Packed.data();
            // Once one face fails, the other is skipped, since the whole try is repeated at a
            // greater height.
            packed = packed && stbtt_PackFontRanges(&context, source.Data.data(), 0, &range, 1) != 0;
        }
        stbtt_PackEnd(&context);
    }
    if (!packed) {
        throw std::runtime_error(regularPath + ": glyphs do not fit the font atlas");
    }

    static_assert(DirectCount <= 0x10000, "direct indices are 16-bit");
    // Taken after the loop, when the bitmap has its final height.
    const float texelU = 1.0f / _bitmap.Width;
    const float texelV = 1.0f / _bitmap.Height;
    for (int i = 0; i < 2; ++i) {
        Face& face = _faces[i];
        face.Glyphs.reserve(codepoints.size());
        for (std::size_t g = 0; g < codepoints.size(); ++g) {
            const stbtt_packedchar& p = sources[i].Packed[g];
            Glyph glyph;
            glyph.Codepoint = static_cast<char32_t>(codepoints[g]);
            // stb measures down from the pen; glyphs here measure up.
            glyph.Offset = {p.xoff, -p.yoff2};
            // For yoff = -30 and yoff2 = 5 the glyph is 35 high and its Offset.y is -5, five
            // pixels below the baseline.
            glyph.Size = {p.xoff2 - p.xoff, p.yoff2 - p.yoff};
            glyph.UvMin = {p.x0 * texelU, p.y0 * texelV};
            glyph.UvMax = {p.x1 * texelU, p.y1 * texelV};
            glyph.Advance = p.xadvance;
            if (glyph.Size.x <= 0.0f || glyph.Size.y <= 0.0f) {
                glyph.Size = {0.0f, 0.0f};
            }
            face.Glyphs.push_back(glyph);
            if (glyph.Codepoint == Utf8Reader::Replacement) {
                face.Fallback = g;
            }
        }
        // Comes last because FindInFace needs the complete Glyphs and Fallback. Code points that
        // were not baked, such as 0x0A or 0x80, get the fallback's index.
        for (std::size_t c = 0; c < DirectCount; ++c) {
            face.Direct[c] =
                static_cast<uint16_t>(&FindInFace(face, static_cast<char32_t>(c)) - face.Glyphs.data());
        }
    }
}

const FontAtlas::Glyph& FontAtlas::Find(char32_t codepoint, Style style) const {
    const Face& face = FaceOf(style);
    return codepoint < DirectCount ? face.Glyphs[face.Direct[codepoint]] : FindInFace(face, codepoint);
}

const FontAtlas::Glyph& FontAtlas::FindInFace(const Face& face, char32_t codepoint) {
    // lower_bound stops at the first glyph not below the code point, so equality must still be
    // checked: 0x2015 lands on 0x2018 and yields the fallback.
    auto it = std::lower_bound(face.Glyphs.begin(), face.Glyphs.end(), codepoint,
                               [](const Glyph& glyph, char32_t c) { return glyph.Codepoint < c; });
    return it != face.Glyphs.end() && it->Codepoint == codepoint ? *it : face.Glyphs[face.Fallback];
}

float FontAtlas::Ascent(float fontSize, Style style) const {
    return FaceOf(style).Ascent * fontSize;
}

float FontAtlas::LineHeight(float fontSize, Style style) const {
    return FaceOf(style).LineHeight * fontSize;
}

float FontAtlas::LineWidth(std::string_view line, float fontSize, Style style) const {
    float width = 0.0f;
    Utf8Reader reader(line);
    for (char32_t c; reader.Next(c);) {
        width += Find(c, style).Advance;
    }
    // Advances are in bake pixels: a sum of 96 baked at 48 is 48 wide at font size 24. No kerning
    // is added.
    return width * fontSize / _bakeSize;
}

Vector2 FontAtlas::Measure(std::string_view text, float fontSize, Style style) const {
    if (text.empty()) {
        return {0.0f, 0.0f};
    }
    float width = 0.0f;
    int lines = 0;
    // The <= counts the empty line after a final break: "a\n" takes a pass at start 0 and one at
    // start 2, giving two lines.
    for (std::size_t start = 0; start <= text.size(); ++lines) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        width = std::max(width, LineWidth(text.substr(start, end - start), fontSize, style));
        start = end + 1;
    }
    return {width, lines * LineHeight(fontSize, style)};
}

}  // namespace Engine
