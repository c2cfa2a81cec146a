#pragma once
// GraphicsDevice: the OpenGL ES 3 context the GL backend draws into, either
// in a window scaled to fit the screen or offscreen through EGL with no
// display (the program picks the offscreen video driver itself, so headless
// runs need no X server). One device per process at a time.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/PixelSize.h"

namespace Engine {

class GraphicsDevice {
public:
    enum class Mode { Window, Offscreen };

    struct Options {
        Mode DisplayMode = Mode::Window;
        // Content size in pixels: the offscreen drawable has exactly this
        // size; a window keeps its proportions and shrinks to fit the screen.
        int Width = 720;
        int Height = 1280;
        std::string Title;
        bool VSync = true;
    };

    // Throws std::runtime_error with the video system's message when no context can be made.
    explicit GraphicsDevice(const Options& options);
    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    Mode GetMode() const { return _mode; }
    PixelSize DrawableSize() const;
    // The GL renderer and version strings ("llvmpipe ...", "OpenGL ES 3.2 Mesa ...").
    const std::string& RendererName() const { return _rendererName; }
    const std::string& Version() const { return _version; }
    // The SDL_Window, for the modules that sit on the same window (input, app).
    void* NativeWindow() const { return _window; }

    // Called before every read-back and swap: a backend that draws into a
    // framebuffer of its own (multisampled) copies it to the drawable there.
    // Empty for none.
    void SetResolve(std::function<void()> resolve) { _resolve = std::move(resolve); }

    void SwapBuffers();
    // Shows a frame of one colour straight away (the window's first, while
    // the program loads), drawing nothing else.
    void PresentClear(float red, float green, float blue);
    // Waits until every draw issued so far has reached the drawable (for timing).
    void Finish();

    // The frame drawn so far, before SwapBuffers: RGBA8 rows, bottom row
    // first, so pixel (x, y) from the bottom-left corner is at (y × width + x) × 4.
    void ReadPixels(std::vector<uint8_t>& rgba) const;
    // Writes the frame drawn so far as a PNG (top row first, as images are); false on failure.
    bool SavePng(const std::string& path) const;

private:
    Mode _mode;
    void* _window = nullptr;
    void* _context = nullptr;
    std::string _rendererName;
    std::string _version;
    std::function<void()> _resolve;
};

}  // namespace Engine
