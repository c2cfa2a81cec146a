#pragma once
// One offscreen GL context shared by the tests of a suite (contexts are slow
// to make under software rendering). Needs no display.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/GraphicsDevice.h"

namespace RenderTesting {

class OffscreenGraphics : public ::testing::Test {
protected:
    static constexpr int Width = 96;
    static constexpr int Height = 128;

    static void SetUpTestSuite() {
        s_device = std::make_unique<Engine::GraphicsDevice>(Engine::GraphicsDevice::Options{
            Engine::GraphicsDevice::Mode::Offscreen, Width, Height, "test", false});
        s_backend = std::make_unique<Engine::GlRenderBackend>(*s_device);
    }

    static void TearDownTestSuite() {
        s_backend.reset();
        s_device.reset();
    }

    static Engine::GraphicsDevice& Device() { return *s_device; }
    static Engine::GlRenderBackend& Backend() { return *s_backend; }

    // Pixel (x, y) from the bottom-left corner of the frame drawn so far.
    static Engine::Color PixelAt(int x, int y) {
        std::vector<uint8_t> pixels;
        s_device->ReadPixels(pixels);
        const uint8_t* p = &pixels[(static_cast<std::size_t>(y) * Width + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }

    static Engine::Color CentrePixel() { return PixelAt(Width / 2, Height / 2); }

private:
    static inline std::unique_ptr<Engine::GraphicsDevice> s_device;
    static inline std::unique_ptr<Engine::GlRenderBackend> s_backend;
};

}  // namespace RenderTesting
