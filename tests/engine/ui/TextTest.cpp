#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestScene.h"
#include "engine/ui/UiTexture.h"

using namespace Engine;
using namespace Engine::Testing;

namespace {

// Baking takes a few milliseconds: one atlas for the suite, which its
// tests' scenes use.
class TextTest : public testing::Test {
protected:
    static void SetUpTestSuite() { s_font = std::make_unique<FontAtlas>(); }
    static void TearDownTestSuite() { s_font.reset(); }
    static FontAtlas& Font() { return *s_font; }

private:
    static inline std::unique_ptr<FontAtlas> s_font;
};

UiRect Bounds(const UiDrawList& list) {
    Vector2 min{1e9f}, max{-1e9f};
    for (const auto& quad : list.Quads) {
        min = glm::min(min, quad.Position);
        max = glm::max(max, quad.Position + quad.Size);
    }
    return UiRect::FromCorners(min, max);
}

}  // namespace

TEST_F(TextTest, MeasureGrowsWithTheStringAndTheFontSize) {
    const FontAtlas& font = Font();
    Vector2 one = font.Measure("9", 32.0f);
    Vector2 three = font.Measure("999", 32.0f);
    EXPECT_GT(one.x, 0.0f);
    EXPECT_NEAR(three.x, 3.0f * one.x, 1e-3f);  // equal digits, equal advances
    EXPECT_EQ(three.y, one.y);
    EXPECT_GT(font.Measure("WWW", 32.0f).x, font.Measure("iii", 32.0f).x);

    Vector2 doubled = font.Measure("999", 64.0f);
    EXPECT_NEAR(doubled.x, 2.0f * three.x, 1e-3f);
    EXPECT_NEAR(doubled.y, 2.0f * three.y, 1e-3f);
    // A line height is at least the font size (descent to ascent) and not
    // much more.
    EXPECT_GE(one.y, 32.0f);
    EXPECT_LT(one.y, 40.0f);

    Vector2 twoLines = font.Measure("999\n9", 32.0f);
    EXPECT_NEAR(twoLines.x, three.x, 1e-3f);  // the widest line
    EXPECT_NEAR(twoLines.y, 2.0f * one.y, 1e-3f);
    EXPECT_EQ(font.Measure("", 32.0f), Vector2(0.0f));
    EXPECT_GT(font.Measure("9", 32.0f, FontAtlas::Style::Bold).x, one.x);
}

TEST_F(TextTest, GlyphsDrawFromTheFontAtlasAndFollowTheAlignment) {
    Scene scene;
    scene.Context().Provide(Font());
    Canvas& canvas = AddCanvas(scene, Portrait1080);
    Text& label = AddElement<Text>(scene, canvas, "Label", {{0, 0}, {0, 0}, {0, 0}, {400, 100}, {0, 0}});
    label.SetString("1.5k $");
    label.SetFontSize(40.0f);
    label.SetColor({1, 1, 0, 1});
    const float width = label.PreferredSize().x * 1.5f;  // pixels

    struct Case {
        Text::Alignment Alignment;
        float Left;  // where the pen starts, pixels
    };
    const Case cases[] = {{Text::Alignment::MiddleLeft, 0.0f},
                          {Text::Alignment::MiddleCenter, (600.0f - width) * 0.5f},
                          {Text::Alignment::LowerRight, 600.0f - width}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Alignment));
        label.SetAlignment(c.Alignment);
        UiDrawList list;
        canvas.BuildDrawList(1080, 2400, list);
        ASSERT_EQ(list.Quads.size(), 5u);  // the blank draws nothing
        for (const auto& quad : list.Quads) {
            EXPECT_EQ(quad.Texture, UiTexture::Font);
            EXPECT_EQ(quad.Color, Vector4(1, 1, 0, 1));
        }
        UiRect ink = Bounds(list);
        // Glyph ink starts a little right of the pen and ends a little left of
        // its last advance.
        EXPECT_NEAR(ink.X, c.Left, 6.0f);
        EXPECT_NEAR(ink.X + ink.Width, c.Left + width, 6.0f);
        // Inside the 150 px high rectangle, vertically where aligned.
        EXPECT_GE(ink.Y, 0.0f);
        EXPECT_LE(ink.Y + ink.Height, 150.0f);
        if (c.Alignment == Text::Alignment::MiddleCenter) {
            EXPECT_NEAR(ink.Center().y, 75.0f, 8.0f);
        }
    }
}

TEST_F(TextTest, GlyphsSampleInkedTexelsAndUnknownCodepointsFallBack) {
    const FontAtlas& font = Font();
    const AlphaBitmap& bitmap = font.Bitmap();
    auto inked = [&bitmap](const FontAtlas::Glyph& glyph) {
        int x0 = static_cast<int>(glyph.UvMin.x * bitmap.Width);
        int x1 = static_cast<int>(glyph.UvMax.x * bitmap.Width);
        int y0 = static_cast<int>(glyph.UvMin.y * bitmap.Height);
        int y1 = static_cast<int>(glyph.UvMax.y * bitmap.Height);
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                count += bitmap.At(x, y) > 128;
            }
        }
        return count;
    };
    for (char32_t c : {U'A', U'é', U'€', U'…'}) {
        const FontAtlas::Glyph& glyph = font.Find(c);
        EXPECT_EQ(glyph.Codepoint, c);
        EXPECT_GT(inked(glyph), 20) << static_cast<int>(c);
    }
    EXPECT_EQ(font.Find(U'中').Codepoint, U'\uFFFD');
    EXPECT_EQ(font.Find(U' ').Size, Vector2(0.0f));
    EXPECT_GT(font.Find(U' ').Advance, 0.0f);
    EXPECT_THROW(FontAtlas("/nonexistent/font.ttf"), std::runtime_error);
}

TEST(Text, WithoutAFontAtlasDrawsAndMeasuresNothing) {
    Scene scene;
    Canvas& canvas = AddCanvas(scene);
    Text& label = AddElement<Text>(scene, canvas, "Label");
    label.SetString("headless");
    UiDrawList list;
    canvas.BuildDrawList(720, 1280, list);
    EXPECT_TRUE(list.Quads.empty());
    EXPECT_EQ(label.PreferredSize(), Vector2(0.0f));
}

// The rim: eight copies of every glyph in the outline colour, shifted by the
// width in each direction, all before the glyphs, fading with the text.
TEST_F(TextTest, AnOutlineDrawsShiftedCopiesUnderTheGlyphs) {
    Scene scene;
    scene.Context().Provide(Font());
    Canvas& canvas = AddCanvas(scene, Portrait1080);
    Text& label = AddElement<Text>(scene, canvas, "Label", {{0, 0}, {0, 0}, {0, 0}, {400, 100}, {0, 0}});
    label.SetString("Ab");
    label.SetFontSize(40.0f);
    label.SetColor({1, 1, 1, 0.5f});
    UiDrawList plain;
    canvas.BuildDrawList(1080, 2400, plain);
    ASSERT_EQ(plain.Quads.size(), 2u);

    label.SetOutline({0, 0, 0.2f, 0.8f}, 2.0f);
    UiDrawList outlined;
    canvas.BuildDrawList(1080, 2400, outlined);
    ASSERT_EQ(outlined.Quads.size(), 18u);
    const float shift = 2.0f * 1.5f;  // canvas units to pixels at this scale
    for (std::size_t i = 0; i < 16; ++i) {
        const auto& rim = outlined.Quads[i];
        EXPECT_EQ(rim.Color, Vector4(0, 0, 0.2f, 0.4f));
        // Each copy sits one width away from its glyph.
        const auto& glyph = plain.Quads[i % 2];
        EXPECT_NEAR(glm::length(rim.Position - glyph.Position), shift, 1e-3f);
        EXPECT_EQ(rim.Size, glyph.Size);
    }
    // The glyphs come last and unchanged, on top of every rim.
    EXPECT_EQ(outlined.Quads[16].Position, plain.Quads[0].Position);
    EXPECT_EQ(outlined.Quads[17].Color, Vector4(1, 1, 1, 0.5f));

    label.SetOutlineWidth(0.0f);
    UiDrawList none;
    canvas.BuildDrawList(1080, 2400, none);
    EXPECT_EQ(none.Quads.size(), 2u);
}
