#pragma once
// A real window: SDL events feed input, focus and pause; frames last as long
// as they really take (capped by the time module), are drawn with the GL
// renderer and paced to the target frame rate. The mouse acts as the finger.
#include <chrono>
#include <memory>
#include <string>

#include "engine/app/IPlatform.h"

namespace Engine {

class GraphicsDevice;
class GlRenderBackend;
class Renderer;
class ScriptedInputSource;
class SdlInputSource;
class StartupTrace;
class UiOverlay;

class WindowPlatform final : public IPlatform {
public:
    // Opens the window (720 × 1280 content scaled to fit the screen).
    // `trace`, when given, marks the window's start-up and its first frames
    // and outlives the platform.
    explicit WindowPlatform(const char* title, StartupTrace* trace = nullptr);
    ~WindowPlatform() override;

    void PollEvents(Application& application) override;
    float NextFrameDelta() override;
    bool IsHeadless() const override { return false; }
    Vector2 ScreenSize() const override;
    void EndFrame(Application& application) override;

    // Input played on top of the devices' events, once per frame.
    void SetScript(ScriptedInputSource* script) { _script = script; }
    Renderer& GetRenderer() { return *_renderer; }
    GraphicsDevice& Device() { return *_device; }
    // Draws the current frame again and writes it to a PNG file.
    bool SaveScreenshot(Application& application, const std::string& path);

private:
    void Draw(Application& application);
    void Mark(const char* name);
    // Marks the first frame shown, and the first that ran the game.
    void MarkFirstFrames(Application& application);

    std::unique_ptr<GraphicsDevice> _device;
    std::unique_ptr<GlRenderBackend> _backend;
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<SdlInputSource> _input;
    std::unique_ptr<UiOverlay> _ui;
    std::chrono::steady_clock::time_point _lastFrame;
    bool _firstFrame = true;
    StartupTrace* _trace = nullptr;
    bool _firstFrameShown = false;
    bool _realFrameShown = false;
    ScriptedInputSource* _script = nullptr;
};

}  // namespace Engine
