#include "engine/app/UiOverlay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Renderer.h"
#include "engine/ui/DebugGui.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTestScene.h"

using namespace Engine;

namespace {

constexpr int Width = 720;
constexpr int Height = 1280;
const UiRect UpdateLabel{100.0f, 900.0f, 400.0f, 80.0f};
const UiRect LateUpdateLabel{200.0f, 300.0f, 400.0f, 80.0f};

// Writes one debug label in Update and another in LateUpdate.
class LabelWriter final : public Component {
protected:
    void Update() override {
        GetContext().Get<DebugGui>().Label(UpdateLabel, 48.0f, {1, 1, 1, 1}, "Update 123");
    }
    void LateUpdate() override {
        GetContext().Get<DebugGui>().Label(LateUpdateLabel, 48.0f, {1, 1, 1, 1}, "Late 456");
    }
};

struct Frame {
    std::vector<uint8_t> Pixels;

    // Red channel of pixel (x, y) from the bottom left.
    uint8_t Red(int x, int y) const { return Pixels[(static_cast<std::size_t>(y) * Width + x) * 4]; }
};

// Draws the application's last frame offscreen as the window would: the
// scene, its canvases, then the debug GUI.
Frame RenderOffscreen(Application& application) {
    GraphicsDevice device({GraphicsDevice::Mode::Offscreen, Width, Height, "test", false});
    GlRenderBackend backend(device);
    Renderer renderer(backend);
    renderer.Render(application.GetScene());
    UiOverlay overlay(nullptr);
    overlay.Draw(renderer, Width, Height, application.GetDebugGui());
    Frame frame;
    device.ReadPixels(frame.Pixels);
    EXPECT_EQ(backend.LastError(), "");
    return frame;
}

}  // namespace

TEST(UiOverlay, DebugLabelsFromTheFrameAreDrawnOverTheCanvasesInTheirRectangles) {
    Application application(std::make_unique<HeadlessPlatform>());
    ASSERT_NE(application.GetDebugGui(), nullptr);
    Scene& scene = application.GetScene();
    // A dark blue backdrop over the whole screen: the labels must cover it.
    Canvas& canvas = Testing::AddCanvas(scene);
    Testing::Layout fullScreen{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
    Testing::AddElement<Image>(scene, canvas, "Backdrop", fullScreen).SetColor({0.0f, 0.0f, 0.5f, 1.0f});
    scene.CreateGameObject("Writer").AddComponent<LabelWriter>();
    application.RunFrame();

    Frame frame = RenderOffscreen(application);
    int litInUpdateLabel = 0;
    int litInLateUpdateLabel = 0;
    int litElsewhere = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            if (frame.Red(x, y) < 128) {
                continue;  // backdrop, or the faint edge of a glyph
            }
            Vector2 pixel{x + 0.5f, y + 0.5f};
            if (UpdateLabel.Contains(pixel)) {
                ++litInUpdateLabel;
            } else if (LateUpdateLabel.Contains(pixel)) {
                ++litInLateUpdateLabel;
            } else {
                ++litElsewhere;
            }
        }
    }
    // A line of 48 px glyphs lights hundreds of pixels, not a stray few.
    EXPECT_GT(litInUpdateLabel, 50);
    EXPECT_GT(litInLateUpdateLabel, 50);
    EXPECT_EQ(litElsewhere, 0);
    // The backdrop is still there around the labels.
    EXPECT_EQ(frame.Red(10, 10), 0);
    EXPECT_NEAR(frame.Pixels[(10 * Width + 10) * 4 + 2], 128, 2);
}
