#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiTestScene.h"

using namespace Engine;
using namespace Engine::Testing;

namespace {

// A 400 x 40 unit bar at the bottom-left corner, drawn on a 1080 x 2400
// screen (1.5 px per unit): 600 x 60 px at (30, 30).
Image& AddBar(Scene& scene, Canvas& canvas) {
    return AddElement<Image>(scene, canvas, "Bar", {{0, 0}, {0, 0}, {0, 0}, {400, 40}, {20, 20}});
}

UiDrawList Draw(Canvas& canvas) {
    UiDrawList list;
    canvas.BuildDrawList(1080, 2400, list);
    return list;
}

}  // namespace

TEST(Image, FillAmountCutsTheQuadFromItsOrigin) {
    struct Case {
        Image::FillOrigin Origin;
        UiRect Quad;
        Vector2 UvMin;  // region over the whole texture: uv (0,0) at the top left, (1,1) at the bottom right
        Vector2 UvMax;
    };
    const Case cases[] = {
        {Image::FillOrigin::Left, {30, 30, 150, 60}, {0.0f, 0.0f}, {0.25f, 1.0f}},
        {Image::FillOrigin::Right, {480, 30, 150, 60}, {0.75f, 0.0f}, {1.0f, 1.0f}},
        {Image::FillOrigin::Bottom, {30, 30, 600, 15}, {0.0f, 0.75f}, {1.0f, 1.0f}},
        {Image::FillOrigin::Top, {30, 75, 600, 15}, {0.0f, 0.0f}, {1.0f, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Origin));
        Scene scene;
        Canvas& canvas = AddCanvas(scene, Portrait1080);
        Image& bar = AddBar(scene, canvas);
        bar.SetSprite(Sprite::Region(UiTexture::FirstApplication));
        bar.SetFillOrigin(c.Origin);
        bar.SetFillAmount(0.25f);
        UiDrawList list = Draw(canvas);
        ASSERT_EQ(list.Quads.size(), 1u);
        const UiDrawList::Quad& quad = list.Quads[0];
        ExpectRectNear({quad.Position.x, quad.Position.y, quad.Size.x, quad.Size.y}, c.Quad);
        EXPECT_NEAR(quad.UvMin.x, c.UvMin.x, 1e-5f);
        EXPECT_NEAR(quad.UvMin.y, c.UvMin.y, 1e-5f);
        EXPECT_NEAR(quad.UvMax.x, c.UvMax.x, 1e-5f);
        EXPECT_NEAR(quad.UvMax.y, c.UvMax.y, 1e-5f);
        EXPECT_EQ(quad.Texture, UiTexture::FirstApplication);
    }
}

TEST(Image, EmptyFillDrawsNothingAndAmountsAreClamped) {
    Scene scene;
    Canvas& canvas = AddCanvas(scene, Portrait1080);
    Image& bar = AddBar(scene, canvas);
    bar.SetFillAmount(-0.5f);
    EXPECT_EQ(bar.FillAmount(), 0.0f);
    EXPECT_TRUE(Draw(canvas).Quads.empty());
    bar.SetFillAmount(3.0f);
    EXPECT_EQ(bar.FillAmount(), 1.0f);
    ASSERT_EQ(Draw(canvas).Quads.size(), 1u);
    EXPECT_NEAR(Draw(canvas).Quads[0].Size.x, 600.0f, 1e-3f);
}

TEST(Image, RoundedRectangleKeepsItsCornersAtAnySize) {
    Scene scene;
    Canvas& canvas = AddCanvas(scene, Portrait1080);
    Image& bar = AddBar(scene, canvas);
    bar.SetSprite(Sprite::RoundedRect(10.0f));  // 15 px on this screen
    UiDrawList list = Draw(canvas);
    ASSERT_EQ(list.Quads.size(), 9u);
    // Slices tile the rectangle: corners 15 x 15 px, edges between them.
    const UiDrawList::Quad& bottomLeft = list.Quads[0];
    const UiDrawList::Quad& centre = list.Quads[4];
    const UiDrawList::Quad& topRight = list.Quads[8];
    ExpectRectNear({bottomLeft.Position.x, bottomLeft.Position.y, bottomLeft.Size.x, bottomLeft.Size.y},
                   {30, 30, 15, 15});
    ExpectRectNear({centre.Position.x, centre.Position.y, centre.Size.x, centre.Size.y}, {45, 45, 570, 30});
    ExpectRectNear({topRight.Position.x, topRight.Position.y, topRight.Size.x, topRight.Size.y},
                   {615, 75, 15, 15});
    float area = 0.0f;
    for (const auto& quad : list.Quads) {
        area += quad.Size.x * quad.Size.y;
    }
    EXPECT_NEAR(area, 600.0f * 60.0f, 1e-2f);
    // Corners sample the atlas's circle quarter by quarter; the centre one
    // texel of its opaque middle.
    SpriteAtlas::Region circle = SpriteAtlas::Shared().Circle();
    Vector2 uvCentre = (circle.UvMin + circle.UvMax) * 0.5f;
    EXPECT_EQ(bottomLeft.UvMin, Vector2(circle.UvMin.x, uvCentre.y));
    EXPECT_EQ(bottomLeft.UvMax, Vector2(uvCentre.x, circle.UvMax.y));  // the circle's bottom-left corner
    EXPECT_EQ(topRight.UvMin, Vector2(uvCentre.x, circle.UvMin.y));
    EXPECT_EQ(topRight.UvMax, Vector2(circle.UvMax.x, uvCentre.y));
    EXPECT_EQ(centre.UvMin, centre.UvMax);

    // A radius beyond half the height is limited to it: a pill, no middle row.
    bar.SetSprite(Sprite::RoundedRect(100.0f));
    list = Draw(canvas);
    ASSERT_EQ(list.Quads.size(), 6u);
    EXPECT_NEAR(list.Quads[0].Size.x, 30.0f, 1e-3f);
    EXPECT_NEAR(list.Quads[0].Size.y, 30.0f, 1e-3f);

    // A partly filled rounded bar is cut, not squeezed: the corner slices on
    // the left keep their size.
    bar.SetSprite(Sprite::RoundedRect(10.0f));
    bar.SetFillAmount(0.5f);
    list = Draw(canvas);
    float right = 0.0f;
    for (const auto& quad : list.Quads) {
        right = std::max(right, quad.Position.x + quad.Size.x);
    }
    EXPECT_NEAR(right, 330.0f, 1e-3f);
    EXPECT_NEAR(list.Quads[0].Size.x, 15.0f, 1e-3f);
}

TEST(SpriteAtlas, ShapesHaveTheCoverageTheirNamesPromise) {
    const SpriteAtlas& atlas = SpriteAtlas::Shared();
    const AlphaBitmap& bitmap = atlas.Bitmap();
    auto sample = [&bitmap](Vector2 uv) {
        int x = std::min(static_cast<int>(uv.x * bitmap.Width), bitmap.Width - 1);
        int y = std::min(static_cast<int>(uv.y * bitmap.Height), bitmap.Height - 1);
        return bitmap.At(x, y);
    };
    EXPECT_EQ(sample(atlas.Solid().UvMin), 255);
    SpriteAtlas::Region circle = atlas.Circle();
    Vector2 centre = (circle.UvMin + circle.UvMax) * 0.5f;
    EXPECT_EQ(sample(centre), 255);
    EXPECT_EQ(sample(circle.UvMin), 0);  // a corner of its square lies outside it
    SpriteAtlas::Region gradient = atlas.Gradient();
    EXPECT_EQ(sample(gradient.UvMax), 255);  // bottom edge opaque
    EXPECT_EQ(sample(gradient.UvMin), 0);    // top edge clear
}

// The renderer samples bilinearly: at a region's edge, half of what it reads
// comes from the texel beyond it. The corners of rounded shapes reach the
// circle's edges, so every texel around a cell must be empty, or a thin line
// of the neighbouring cell shows along that edge.
TEST(SpriteAtlas, NothingBordersTheCircleThatBilinearSamplingCouldPickUp) {
    const SpriteAtlas& atlas = SpriteAtlas::Shared();
    const AlphaBitmap& bitmap = atlas.Bitmap();
    SpriteAtlas::Region circle = atlas.Circle();
    const int right = static_cast<int>(std::lround(circle.UvMax.x * bitmap.Width));
    const int bottom = static_cast<int>(std::lround(circle.UvMax.y * bitmap.Height));
    for (int y = 0; y < bitmap.Height; ++y) {
        if (right < bitmap.Width) {
            EXPECT_EQ(bitmap.At(right, y), 0) << "row " << y;
        }
        EXPECT_EQ(bitmap.At(right - 1, y), 0) << "row " << y;
    }
    for (int x = 0; x < right && bottom < bitmap.Height; ++x) {
        EXPECT_EQ(bitmap.At(x, bottom), 0) << "column " << x;
    }
}

// A polygon is drawn from its outline at the rectangle's size on screen: a
// fill whose edges sit half a pixel inside, and a fringe that fades to clear
// half a pixel outside, so it stays sharp at any scale.
TEST(Image, PolygonIsFilledAtItsScreenSizeWithASoftOnePixelEdge) {
    Scene scene;
    Canvas& canvas = AddCanvas(scene, Portrait1080);
    Image& bar = AddBar(scene, canvas);  // 600 x 60 px at (30, 30)
    std::string error;
    bar.SetSprite(Sprite::Polygon(VectorPath::Make({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, error)));
    bar.SetColor({1.0f, 0.5f, 0.0f, 1.0f});
    UiDrawList list = Draw(canvas);
    EXPECT_TRUE(list.Quads.empty());
    ASSERT_EQ(list.Shapes.size(), 1u);
    const UiDrawList::Shape& shape = list.Shapes[0];
    // Two fill triangles and two per edge for the fringe.
    ASSERT_EQ(shape.IndexCount, 3u * (2 + 2 * 4));
    float opaqueArea = 0.0f;
    Vector2 min{1e9f}, max{-1e9f};
    for (uint32_t i = 0; i < shape.IndexCount; i += 3) {
        const UiDrawList::Vertex& a = list.Vertices[list.Indices[shape.IndexOffset + i]];
        const UiDrawList::Vertex& b = list.Vertices[list.Indices[shape.IndexOffset + i + 1]];
        const UiDrawList::Vertex& c = list.Vertices[list.Indices[shape.IndexOffset + i + 2]];
        for (const auto* v : {&a, &b, &c}) {
            min = glm::min(min, v->Position);
            max = glm::max(max, v->Position);
            EXPECT_TRUE(v->Color.a == 1.0f || v->Color.a == 0.0f);
        }
        if (a.Color.a == 1.0f && b.Color.a == 1.0f && c.Color.a == 1.0f) {
            opaqueArea += std::abs(0.5f * ((b.Position.x - a.Position.x) * (c.Position.y - a.Position.y) -
                                           (b.Position.y - a.Position.y) * (c.Position.x - a.Position.x)));
        }
    }
    EXPECT_NEAR(opaqueArea, 599.0f * 59.0f, 0.5f);
    EXPECT_NEAR(min.x, 29.5f, 1e-3f);
    EXPECT_NEAR(min.y, 29.5f, 1e-3f);
    EXPECT_NEAR(max.x, 630.5f, 1e-3f);
    EXPECT_NEAR(max.y, 90.5f, 1e-3f);
    ExpectRectNear(shape.Clip, {30, 30, 600, 60});
}

// Shapes keep their place among the quads: an image drawn after a polygon
// lands in the quads after the point where the shape begins.
TEST(Image, PolygonKeepsItsPlaceInPaintersOrder) {
    Scene scene;
    Canvas& canvas = AddCanvas(scene, Portrait1080);
    AddElement<Image>(scene, canvas, "Back", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0}});
    Image& shape = AddElement<Image>(scene, canvas, "Shape", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0}});
    AddElement<Image>(scene, canvas, "Front", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0}});
    std::string error;
    shape.SetSprite(Sprite::Polygon(VectorPath::Make({{0, 0}, {1, 0}, {0.5f, 1}}, error)));
    UiDrawList list = Draw(canvas);
    ASSERT_EQ(list.Quads.size(), 2u);
    ASSERT_EQ(list.Shapes.size(), 1u);
    EXPECT_EQ(list.Shapes[0].BeforeQuad, 1u);
}
