#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/DebugGui.h"
#include "engine/ui/UiTexture.h"

using namespace Engine;

namespace {

constexpr Vector2 Screen{720.0f, 1280.0f};
// A window whose top-left corner sits at the screen's top-left corner.
const UiRect WindowArea{0.0f, 1280.0f - 400.0f, 400.0f, 400.0f};

// One frame with a window holding one big button; true if it was clicked.
bool ButtonFrame(DebugGui& gui, Vector2 pointer, bool down) {
    gui.BeginFrame(Screen, 1.0f / 60.0f, pointer, down);
    bool clicked = false;
    if (gui.BeginWindow("Tuning", WindowArea)) {
        clicked = gui.Button("Spawn", {300.0f, 200.0f});
    }
    gui.EndWindow();
    gui.EndFrame();
    return clicked;
}

}  // namespace

TEST(DebugGui, APressAndReleaseOnAButtonClicksInTheFrameOfTheRelease) {
    DebugGui gui;
    // The button fills most of the window below its title bar; this point is
    // inside it whatever the exact padding.
    const Vector2 onButton{150.0f, 1280.0f - 150.0f};
    EXPECT_FALSE(ButtonFrame(gui, onButton, false));
    EXPECT_FALSE(ButtonFrame(gui, onButton, true));
    EXPECT_TRUE(gui.WantsPointer());
    EXPECT_TRUE(ButtonFrame(gui, onButton, false));
    EXPECT_FALSE(ButtonFrame(gui, onButton, false));

    // Away from the window the GUI leaves the pointer to the game.
    const Vector2 away{600.0f, 200.0f};
    ButtonFrame(gui, away, false);
    EXPECT_FALSE(ButtonFrame(gui, away, true));
    EXPECT_FALSE(gui.WantsPointer());
    EXPECT_FALSE(ButtonFrame(gui, away, false));
}

TEST(DebugGui, DrawDataIsInScreenPixelsFromTheBottomLeft) {
    DebugGui gui;
    ButtonFrame(gui, {600.0f, 200.0f}, false);
    const DebugDrawList& list = gui.DrawList();
    ASSERT_FALSE(list.Commands.empty());
    // The window covers the top-left 400 x 400 px: in our coordinates y runs
    // from 880 to 1280 (antialiased borders reach a pixel beyond).
    for (const auto& vertex : list.Vertices) {
        EXPECT_GE(vertex.Position.x, -2.0f);
        EXPECT_LE(vertex.Position.x, 402.0f);
        EXPECT_GE(vertex.Position.y, 878.0f);
        EXPECT_LE(vertex.Position.y, 1282.0f);
    }
    const UiRect screen{0.0f, 0.0f, Screen.x, Screen.y};
    bool clippedToTheWindow = false;
    for (const auto& command : list.Commands) {
        EXPECT_EQ(command.Texture, UiTexture::DebugFont);
        EXPECT_LE(command.IndexOffset + command.IndexCount, list.Indices.size());
        EXPECT_TRUE(screen.Contains(command.Clip.Min()) && screen.Contains(command.Clip.Max()));
        clippedToTheWindow = clippedToTheWindow || (command.Clip.Y >= 878.0f && command.Clip.Width <= 402.0f);
    }
    EXPECT_TRUE(clippedToTheWindow);
    for (uint32_t index : list.Indices) {
        EXPECT_LT(index, list.Vertices.size());
    }
    const AlphaBitmap& font = gui.FontBitmap();
    ASSERT_GT(font.Width * font.Height, 0);
    EXPECT_TRUE(std::any_of(font.Pixels.begin(), font.Pixels.end(), [](uint8_t p) { return p == 255; }));
}

TEST(DebugGui, LabelsDrawInTheirRectangleOverEverything) {
    DebugGui gui;
    // A frame-rate line across the top of a 1080 x 2400 screen, 48 px high.
    gui.BeginFrame({1080.0f, 2400.0f}, 1.0f / 60.0f, {0.0f, 0.0f}, false);
    gui.Label({0.0f, 2400.0f - 48.0f, 1080.0f, 48.0f}, 48.0f, {1, 0, 0, 1}, "16.7 ms (60 fps)");
    gui.EndFrame();
    const DebugDrawList& list = gui.DrawList();
    ASSERT_FALSE(list.Vertices.empty());
    for (const auto& vertex : list.Vertices) {
        EXPECT_GE(vertex.Position.y, 2400.0f - 48.0f - 1.0f);
        EXPECT_EQ(vertex.Color, Vector4(1, 0, 0, 1));
    }
    // Nothing drawn in a frame that draws nothing.
    gui.BeginFrame({1080.0f, 2400.0f}, 1.0f / 60.0f, {0.0f, 0.0f}, false);
    gui.EndFrame();
    EXPECT_TRUE(gui.DrawList().Vertices.empty());
}
