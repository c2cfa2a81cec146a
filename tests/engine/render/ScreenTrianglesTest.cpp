/*
 * Draws screen-space triangle lists over a rendered scene on an offscreen device and reads single
 * pixels back. AddCorners and AddCommand fill a ScreenTriangles by hand: vertices first, then a
 * run of indices with its clip rectangle and optional texture. The fixture renders a scene that
 * clears to a known colour and draws the triangles on top, so each pixel shows whether a triangle
 * was drawn, clipped or dropped. Pixels are compared before ExpectNoGlError, which presents the
 * frame.
 */
#include "engine/render/ScreenTriangles.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>

#include "OffscreenGraphics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"

namespace {

using Engine::Color;
using Engine::ScreenTriangles;
using Engine::Vector2;

// Lets a channel be two of the 255 levels off but not three, which leaves room for rounding: a
// half blend falls at 127.5, between two levels.
constexpr float Tolerance = 2.5f / 255.0f;
const Color Sky{0.1f, 0.2f, 0.3f, 1.0f};
const Color Red{1.0f, 0.0f, 0.0f, 1.0f};
const Color Green{0.0f, 1.0f, 0.0f, 1.0f};
const Color Blue{0.0f, 0.0f, 1.0f, 1.0f};

// Alpha is not compared.
void ExpectColorNear(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.R, expected.R, Tolerance);
    EXPECT_NEAR(actual.G, expected.G, Tolerance);
    EXPECT_NEAR(actual.B, expected.B, Tolerance);
}

// Appends the vertices of a rectangle, corners counter-clockwise from the
// bottom left, with the whole texture on it; returns the first one's index.
uint32_t AddCorners(ScreenTriangles& triangles, Vector2 min, Vector2 max, const Color& tint) {
    // Taken before the push, so a second rectangle in the same list starts at 4.
    auto first = static_cast<uint32_t>(triangles.Vertices.size());
    // v is 1 at the bottom and 0 at the top, so a texture's first row of texels appears at the top
    // of the rectangle while y counts upwards.
    triangles.Vertices.push_back({{min.x, min.y}, {0.0f, 1.0f}, tint});
    triangles.Vertices.push_back({{max.x, min.y}, {1.0f, 1.0f}, tint});
    triangles.Vertices.push_back({{max.x, max.y}, {1.0f, 0.0f}, tint});
    triangles.Vertices.push_back({{min.x, max.y}, {0.0f, 0.0f}, tint});
    return first;
}

// Two triangles over a rectangle's corners, as offsets from its first vertex.
using Corners = std::array<uint32_t, 6>;
constexpr Corners CounterClockwise{0, 1, 2, 0, 2, 3};

// One command over the rectangle that starts at vertex `first`.
void AddCommand(ScreenTriangles& triangles, uint32_t first, const Corners& corners, Vector2 clipMin,
                Vector2 clipMax, const Engine::Texture* texture = nullptr) {
    // Also taken before the push: a second command starts at index 6. The indices count from the
    // start of the whole vertex list, so a rectangle that starts at 4 yields 4, 5, 6, 4, 6, 7.
    auto offset = static_cast<uint32_t>(triangles.Indices.size());
    for (uint32_t corner : corners) {
        triangles.Indices.push_back(first + corner);
    }
    triangles.Commands.push_back({offset, static_cast<uint32_t>(corners.size()), clipMin, clipMax, texture});
}

// Triangles drawn over a frame cleared to Sky. The scene holds a box behind
// the camera, so the frame's mesh draw leaves back-face culling switched on.
class ScreenTrianglesTest : public RenderTesting::OffscreenGraphics {
protected:
    ScreenTrianglesTest() {
        scene.CreateGameObject("Camera").AddComponent<Engine::Camera>().SetClearColor(Sky);
        auto& behind = scene.CreateGameObject("Behind");
        behind.GetTransform().SetPosition({0.0f, 0.0f, -5.0f});
        behind.AddComponent<Engine::MeshRenderer>(Engine::Mesh::Box(), nullptr);
    }

    void Draw(const ScreenTriangles& triangles) {
        // The scene has to come first, since its frame clears the screen and sets the culling that
        // the triangles are drawn after.
        renderer.Render(scene);
        renderer.DrawScreenTriangles(triangles);
    }

    void ExpectNoGlError() {
        renderer.Present();
        EXPECT_EQ(Backend().LastError(), "");
    }

    static constexpr Vector2 Screen{static_cast<float>(Width), static_cast<float>(Height)};

    Engine::Scene scene;
    // Backend() belongs to the base class, which is constructed before this member.
    Engine::Renderer renderer{Backend()};
};

TEST_F(ScreenTrianglesTest, ALaterCommandDrawsOnlyInsideItsClipRectangle) {
    // Top row green, bottom row blue.
    Engine::Texture texture(1, 2, {0, 255, 0, 255, 0, 0, 255, 255}, Engine::Texture::Filter::Nearest);
    ScreenTriangles triangles;
    uint32_t background = AddCorners(triangles, {0.0f, 0.0f}, Screen, Color::White());
    AddCommand(triangles, background, CounterClockwise, {0.0f, 0.0f}, Screen, &texture);
    // Solid half-transparent red over the whole screen, clipped to x 48..96,
    // y 16..80: not symmetric, so a clip read from the top would show.
    uint32_t cover = AddCorners(triangles, {0.0f, 0.0f}, Screen, {1.0f, 0.0f, 0.0f, 0.5f});
    AddCommand(triangles, cover, CounterClockwise, {48.0f, 16.0f}, {96.0f, 80.0f});
    Draw(triangles);

    // Red at alpha 0.5 over blue gives (0.5, 0, 0.5).
    const Color blueUnderRed = Color::Lerp(Blue, Red, 0.5f);
    const Color greenUnderRed = Color::Lerp(Green, Red, 0.5f);
    struct Probe {
        int X;
        int Y;
        Color Expected;
    };
    // The probes sit in pairs on either side of the clip's edges. The minimum is inside and the
    // maximum outside: column 48 and row 16 are covered, row 15 is not, and row 79 is the last one
    // covered below 80.
    const Probe probes[] = {
        {47, 40, Blue},  {48, 40, blueUnderRed},  {95, 16, blueUnderRed},
        {60, 15, Blue},  {60, 70, greenUnderRed}, {60, 79, greenUnderRed},
        {60, 80, Green}, {60, 100, Green},        {10, 100, Green},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(testing::Message() << "pixel " << probe.X << ", " << probe.Y);
        ExpectColorNear(PixelAt(probe.X, probe.Y), probe.Expected);
    }
    ExpectNoGlError();

    // The next frame is cleared everywhere, not only inside the last clip.
    renderer.Render(scene);
    // glClear obeys the scissor test, so a clip left switched on would keep this pixel, outside
    // the last rectangle, from being cleared.
    ExpectColorNear(PixelAt(10, 10), Sky);
    ExpectColorNear(PixelAt(60, 40), Sky);
}

struct WindingCase {
    const char* Name;
    Corners Order;
};

// GoogleTest finds PrintTo through the type's namespace and prints the name in messages instead of
// the raw bytes.
void PrintTo(const WindingCase& winding, std::ostream* out) {
    *out << winding.Name;
}

class ScreenTrianglesWindingTest : public ScreenTrianglesTest,
                                   public ::testing::WithParamInterface<WindingCase> {};

// If culling stayed on from the mesh draw, one of the two windings would vanish and leave Sky at
// the centre.
TEST_P(ScreenTrianglesWindingTest, SolidTrianglesDrawWhicheverWayTheyTurn) {
    ScreenTriangles triangles;
    // The 8 pixel margin keeps (4, 4) outside the rectangle, so it must still show the clear
    // colour.
    uint32_t first = AddCorners(triangles, {8.0f, 8.0f}, Screen - Vector2{8.0f}, Red);
    AddCommand(triangles, first, GetParam().Order, {0.0f, 0.0f}, Screen);
    Draw(triangles);
    ExpectColorNear(CentrePixel(), Red);
    ExpectColorNear(PixelAt(4, 4), Sky);
    ExpectNoGlError();
}

// The generated names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Windings, ScreenTrianglesWindingTest,
                         ::testing::Values(WindingCase{"CounterClockwise", CounterClockwise},
                                           WindingCase{"Clockwise", {0, 2, 1, 0, 3, 2}}),
                         [](const auto& info) { return info.param.Name; });

struct ClipCase {
    const char* Name;
    Vector2 Min;
    Vector2 Max;
    bool CoversCentre;
};

void PrintTo(const ClipCase& clip, std::ostream* out) {
    *out << clip.Name;
}

class ScreenTrianglesClipTest : public ScreenTrianglesTest, public ::testing::WithParamInterface<ClipCase> {};

// The error check matters as much as the pixel: glScissor raises GL_INVALID_VALUE for a negative
// size, and the inverted case would give a width of 10 - 90 = -80. Sorting its corners instead
// would open an 80 by 110 rectangle where nothing may be drawn.
TEST_P(ScreenTrianglesClipTest, ClipsAreLimitedToTheDrawableAndEmptyOnesDrawNothing) {
    ScreenTriangles triangles;
    uint32_t first = AddCorners(triangles, {0.0f, 0.0f}, Screen, Red);
    AddCommand(triangles, first, CounterClockwise, GetParam().Min, GetParam().Max);
    Draw(triangles);
    ExpectColorNear(CentrePixel(), GetParam().CoversCentre ? Red : Sky);
    ExpectNoGlError();
}

INSTANTIATE_TEST_SUITE_P(
    Clips, ScreenTrianglesClipTest,
    ::testing::Values(ClipCase{"BeyondEveryEdge", {-50.0f, -50.0f}, {500.0f, 500.0f}, true},
                      ClipCase{"NoWidth", {48.0f, 0.0f}, {48.0f, 128.0f}, false},
                      ClipCase{"Inverted", {90.0f, 120.0f}, {10.0f, 10.0f}, false},
                      ClipCase{"OutsideTheDrawable", {200.0f, 200.0f}, {300.0f, 300.0f}, false}),
    [](const auto& info) { return info.param.Name; });

TEST_F(ScreenTrianglesTest, DrawAgainAfterTheResourcesWereReleasedAndCreated) {
    ScreenTriangles triangles;
    uint32_t first = AddCorners(triangles, {0.0f, 0.0f}, Screen, Red);
    AddCommand(triangles, first, CounterClockwise, {0.0f, 0.0f}, Screen);
    Draw(triangles);
    Backend().ReleaseResources();
    Backend().CreateResources();

    // Same buffers, other contents: nothing of the old upload may be reused.
    triangles.Vertices.clear();
    // The list was emptied, so the new corners start at 0 again and the command and indices
    // already stored still fit them. Only the colour differs, so red at the centre would mean
    // stale vertices.
    AddCorners(triangles, {0.0f, 0.0f}, Screen, Green);
    Draw(triangles);
    ExpectColorNear(CentrePixel(), Green);
    ExpectNoGlError();
}

}  // namespace
