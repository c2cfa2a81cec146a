/*
 * Drives an offscreen device through the shared fixture and checks its context, its size and the
 * PNG files it saves. The drawing test goes the whole way: the renderer draws into the backend's
 * frame, the device saves it, and stb_image reads it back for comparison.
 */
#include "engine/render/GraphicsDevice.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "OffscreenGraphics.h"
#include "ScratchFolder.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenQuad.h"

namespace {

class GraphicsDeviceTest : public RenderTesting::OffscreenGraphics {};

TEST_F(GraphicsDeviceTest, OffscreenContextIsOpenGlEs3WithTheAskedSize) {
    EXPECT_EQ(Device().GetMode(), Engine::GraphicsDevice::Mode::Offscreen);
    // With a start position of 0, rfind matches only at the beginning, so this is a prefix test.
    EXPECT_EQ(Device().Version().rfind("OpenGL ES 3", 0), 0u) << Device().Version();
    EXPECT_EQ(Device().DrawableSize(), (Engine::PixelSize{Width, Height}));
}

TEST_F(GraphicsDeviceTest, PngIsWrittenTopRowFirst) {
    // Red over the top quarter, blue elsewhere.
    Engine::Renderer renderer(Backend());
    Backend().BeginFrame(Engine::FrameView{});
    Engine::ScreenQuad quads[2];
    quads[0].Max = {static_cast<float>(Width), static_cast<float>(Height)};
    quads[0].Tint = Engine::Color{0.0f, 0.0f, 1.0f};
    // Screen quads measure y upwards: 128 * 0.75 = 96, so red covers y 96 to 128, over the blue.
    quads[1].Min = {0.0f, Height * 0.75f};
    quads[1].Max = {static_cast<float>(Width), static_cast<float>(Height)};
    quads[1].Tint = Engine::Color{1.0f, 0.0f, 0.0f};
    renderer.DrawScreenQuads(quads);

    Testing::ScratchFolder scratch("volley-graphics-device");
    std::string path = (scratch.Path() / "frame.png").string();
    ASSERT_TRUE(Device().SavePng(path));
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* image = stbi_load(path.c_str(), &width, &height, &channels, 4);
    // Removed before the assertion, so a failed load leaves no file behind.
    std::remove(path.c_str());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(width, Width);
    EXPECT_EQ(height, Height);
    const unsigned char* topLeft = image;
    // The last row starts at 127 * 96 * 4 = 48768 bytes.
    const unsigned char* bottomLeft = image + static_cast<std::size_t>(height - 1) * width * 4;
    EXPECT_EQ(topLeft[0], 255);
    EXPECT_EQ(topLeft[2], 0);
    EXPECT_EQ(bottomLeft[0], 0);
    EXPECT_EQ(bottomLeft[2], 255);
    stbi_image_free(image);
}

TEST_F(GraphicsDeviceTest, SavingToAnImpossiblePathFails) {
    EXPECT_FALSE(Device().SavePng("/nonexistent-folder/frame.png"));
}

}  // namespace
