/*
 * Owns the window or offscreen surface and its OpenGL ES 3 context from construction to
 * destruction, and gets finished frames out of them. The constructor settles the video driver,
 * then creates the window and the context in that order, as each needs the one before; the
 * destructor takes them down in reverse. Swapping and reading back first run the hook given to
 * SetResolve, so a frame held in another framebuffer reaches the drawable in time. SavePng builds
 * on ReadPixels. The GL calls act on whichever context is current, which is this device's own once
 * it is built.
 */
#include "engine/render/GraphicsDevice.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__ itself; Clang answers through __has_feature, tested in a nested
// #if because a preprocessor without it could not parse the call.
#define VOLLEY_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VOLLEY_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(VOLLEY_ADDRESS_SANITIZER)
#include <dlfcn.h>
#include <link.h>
#endif

namespace Engine {

namespace {

constexpr const char* OffscreenDriver = "offscreen";

// SDL keeps only its latest error message, so the text thrown is whatever SDL_GetError returns at
// this moment.
[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

// Largest size of the content's proportions that fits the usable screen area,
// leaving room for the window's decorations; never larger than the content.
void FitToScreen(int& width, int& height) {
    // When the usable area is unknown or empty, the requested size stays as it is.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        return;
    }
    // The tighter side decides: 720 × 1280 in a usable area of 1920 × 1080 gives min(1, 2.53,
    // 0.776), hence a window of 558 × 993.
    float scale = std::min({1.0f, usable.w * 0.95f / width, usable.h * 0.92f / height});
    width = std::max(1, static_cast<int>(width * scale));
    height = std::max(1, static_cast<int>(height * scale));
}

// Under the leak checker, keep the GL driver loaded after the context is
// closed: once the driver is unloaded, memory that only its globals still
// point to reads as leaked from an unknown module, which no suppression can
// name. Nothing changes in normal builds.
void KeepGlDriverLoaded() {
#if defined(VOLLEY_ADDRESS_SANITIZER)
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "/dri/") != nullptr) {
                // RTLD_NOLOAD finds the library only if it is already loaded, and RTLD_NODELETE
                // then pins it for the rest of the process.
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            // Zero continues the walk; any other value would end it at this library.
            return 0;
        },
        nullptr);
#endif
}

}  // namespace

GraphicsDevice::GraphicsDevice(const Options& options) : _mode(options.DisplayMode) {
    if (_mode == Mode::Offscreen) {
        // SDL reads the driver hint only when video starts. If video is already running, the hint
        // below changes nothing, so the running driver has to be the offscreen one.
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
            const char* driver = SDL_GetCurrentVideoDriver();
            if (driver == nullptr || std::strcmp(driver, OffscreenDriver) != 0) {
                throw std::runtime_error("video already started with another driver than offscreen");
            }
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, OffscreenDriver);
    } else {
        // An earlier offscreen device must not turn this window invisible.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Fail("cannot start video");
    }
    if (_mode == Mode::Window) {
        // When no window system answers, SDL falls back to a driver whose
        // windows nobody sees; a window there would run unseen for ever.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver != nullptr && (std::strcmp(driver, OffscreenDriver) == 0 ||
                                  std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "evdev") == 0)) {
            // Copied while video is still up, since the message is put together after the
            // shutdown.
            const std::string name = driver;
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw std::runtime_error("no display found (only the " + name + " video driver started)");
        }
    }
    // SDL applies these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    int width = options.Width;
    int height = options.Height;
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (_mode == Mode::Window) {
        FitToScreen(width, height);
        flags |= SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    }
    SDL_Window* window = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (window == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Fail("cannot open a window");
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    // A constructor that throws gets no destructor call, so each failure path releases by hand
    // what was made before it.
    if (context == nullptr) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Fail("cannot create an OpenGL ES 3 context");
    }
    _window = window;
    _context = context;
    SDL_GL_MakeCurrent(window, context);
    // The swap interval belongs to the current context, so this follows SDL_GL_MakeCurrent.
    // Offscreen frames never wait for a display refresh.
    SDL_GL_SetSwapInterval(options.VSync && _mode == Mode::Window ? 1 : 0);
    _rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    _version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    KeepGlDriverLoaded();
}

GraphicsDevice::~GraphicsDevice() {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
    // SDL counts video starts, so this gives back only the constructor's own; video stays up while
    // something else holds it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

PixelSize GraphicsDevice::DrawableSize() const {
    PixelSize size;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(_window), &size.Width, &size.Height);
    return size;
}

void GraphicsDevice::SwapBuffers() {
    if (_resolve) {
        _resolve();
    }
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(_window));
}

// Clears the drawable directly and skips the resolve hook, which could copy another frame over the
// colour. Framebuffer 0 stays bound and the clear colour stays changed afterwards.
void GraphicsDevice::PresentClear(float red, float green, float blue) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(red, green, blue, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(_window));
}

void GraphicsDevice::Finish() {
    glFinish();
}

// Const for the device's members only: the hook may draw, and the pack alignment stays changed.
// glReadPixels takes the framebuffer bound for reading, so the drawable must be bound there once
// the hook returns.
void GraphicsDevice::ReadPixels(std::vector<uint8_t>& rgba) const {
    if (_resolve) {
        _resolve();
    }
    PixelSize size = DrawableSize();
    rgba.resize(static_cast<std::size_t>(size.Width) * size.Height * 4);
    // With alignment 1 each row takes exactly width × 4 bytes, as the buffer expects; an alignment
    // of 8 would pad rows of odd width.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.Width, size.Height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

bool GraphicsDevice::SavePng(const std::string& path) const {
    std::vector<uint8_t> pixels;
    ReadPixels(pixels);
    PixelSize size = DrawableSize();
    std::size_t stride = static_cast<std::size_t>(size.Width) * 4;
    // GL's rows run bottom to top; images run top to bottom.
    std::vector<uint8_t> flipped(pixels.size());
    for (int y = 0; y < size.Height; ++y) {
        // With a height of 3, output row 0 comes from GL row 2, row 1 from row 1 and row 2 from
        // row 0.
        std::memcpy(flipped.data() + static_cast<std::size_t>(y) * stride,
                    pixels.data() + static_cast<std::size_t>(size.Height - 1 - y) * stride, stride);
    }
    return stbi_write_png(path.c_str(), size.Width, size.Height, 4, flipped.data(),
                          static_cast<int>(stride)) != 0;
}

}  // namespace Engine
