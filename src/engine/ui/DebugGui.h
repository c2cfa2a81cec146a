#pragma once
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/AlphaBitmap.h"
#include "engine/ui/DebugDrawList.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/UiRect.h"

struct ImGuiContext;

namespace Engine {

// The immediate-mode debug GUI (Dear ImGui underneath, kept out of the
// headers). Each instance owns its own GUI context and font texture. Once per
// frame the application calls BeginFrame with the screen and pointer, code
// draws widgets through the calls below until EndFrame, and the renderer draws
// DrawList() with FontBitmap() bound as UiTexture::DebugFont.
//
// Code reaches the GUI through its engine context, which names it while it
// exists (none when it could not be made).
//
// Positions are screen pixels with the origin at the bottom left, as
// everywhere in the engine; the conversion to the GUI's top-left origin
// happens here.
class DebugGui {
public:
    static constexpr float DefaultFontSize = 26.0f;

    // Loads the font file when it can be read, else the GUI's built-in font.
    explicit DebugGui(const std::string& fontPath = FontAtlas::DefaultRegularPath,
                      float fontSize = DefaultFontSize);
    ~DebugGui();
    DebugGui(const DebugGui&) = delete;
    DebugGui& operator=(const DebugGui&) = delete;

    // `delta` in seconds of real time; `pointerDown` for the primary button
    // or first finger. Ends a frame left open.
    void BeginFrame(const Vector2& screenSize, float delta, const Vector2& pointerPosition, bool pointerDown);
    // Ends the frame and converts what was drawn into DrawList().
    void EndFrame();
    bool InFrame() const { return _inFrame; }

    const DebugDrawList& DrawList() const { return _drawList; }
    const AlphaBitmap& FontBitmap() const { return _fontBitmap; }
    // The GUI wants the pointer (it is over or dragging a window): the game
    // should not act on it. Known after BeginFrame.
    bool WantsPointer() const;

    // Widgets; valid between BeginFrame and EndFrame.
    // Text in the rectangle's upper-left corner, clipped to it, over all windows.
    void Label(const UiRect& rect, float fontSize, const Vector4& color, std::string_view text);
    // A window first placed at `initial`; call EndWindow whatever this returns.
    // False while the window is collapsed.
    bool BeginWindow(const char* title, const UiRect& initial);
    void EndWindow();
    void Text(std::string_view text);
    // `size` in pixels; zero fits the label. True in the frame it is clicked.
    bool Button(const char* label, const Vector2& size = {0.0f, 0.0f});
    bool Checkbox(const char* label, bool& value);
    bool SliderFloat(const char* label, float& value, float min, float max);

private:
    // The GUI library keeps one context of its own at a time: ours is made
    // its context before every call into it.
    void MakeCurrent() const;
    void StartGuiFrame() const;
    void ConvertDrawData();

    ImGuiContext* _context = nullptr;
    DebugDrawList _drawList;
    AlphaBitmap _fontBitmap;
    Vector2 _screenSize{1.0f, 1.0f};
    bool _inFrame = false;
    // The GUI's own frame, begun by the first widget of a frame.
    mutable bool _guiFrame = false;
    bool _guiLastFrame = false;
};

}  // namespace Engine
