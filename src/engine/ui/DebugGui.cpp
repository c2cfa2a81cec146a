/*
 * Wraps one Dear ImGui context and turns a frame of widget calls into a DebugDrawList. BeginFrame
 * only stores the input and raises _inFrame; the first widget starts ImGui's own frame through
 * StartGuiFrame, and EndFrame renders that frame and passes it to ConvertDrawData. Positions are
 * flipped in y against _screenSize both on the way in and on the way out, so that size has to stay
 * the same from BeginFrame to EndFrame.
 */
#include "engine/ui/DebugGui.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

#include <imgui.h>

#include "engine/ui/UiTexture.h"

namespace Engine {

namespace {

Vector4 ToColor(ImU32 packed) {
    ImVec4 c = ImGui::ColorConvertU32ToFloat4(packed);
    return {c.x, c.y, c.z, c.w};
}

}  // namespace

DebugGui::DebugGui(const std::string& fontPath, float fontSize) {
    _context = ImGui::CreateContext();
    MakeCurrent();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no settings file next to the game
    io.LogFilename = nullptr;
    // Checked first: the GUI's own loader stops the program on a missing file.
    if (std::ifstream(fontPath, std::ios::binary).good()) {
        io.Fonts->AddFontFromFileTTF(fontPath.c_str(), fontSize);
    } else {
        io.Fonts->AddFontDefault();
    }
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    // Builds the atlas and returns a pointer into memory that the atlas owns, so the pixels must
    // be copied before ClearTexData frees them.
    io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
    _fontBitmap.Width = width;
    _fontBitmap.Height = height;
    _fontBitmap.Pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height);
    // ImGui hands this id back as the TextureId of font commands, where ConvertDrawData narrows it
    // to the list's 32-bit Texture.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(UiTexture::DebugFont)));
    io.Fonts->ClearTexData();  // kept in _fontBitmap
}

DebugGui::~DebugGui() {
    ImGui::DestroyContext(_context);
}

void DebugGui::MakeCurrent() const {
    ImGui::SetCurrentContext(_context);
}

void DebugGui::BeginFrame(const Vector2& screenSize, float delta, const Vector2& pointerPosition,
                          bool pointerDown) {
    // Must come before _screenSize changes: the open frame is converted with the size it was drawn
    // for.
    if (_inFrame) {
        EndFrame();
    }
    MakeCurrent();
    // At least one pixel each way, so the clamps in ConvertDrawData never get an upper bound below
    // zero; a 0x0 window counts as 1x1.
    _screenSize = glm::max(screenSize, Vector2{1.0f});
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(_screenSize.x, _screenSize.y);
    io.DeltaTime = std::max(delta, 1e-4f);  // the GUI refuses a zero step
    // ImGui's y runs down from the top: on a screen 600 high, a pointer at y 100 becomes 500.
    io.MousePos = ImVec2(pointerPosition.x, _screenSize.y - pointerPosition.y);
    io.MouseDown[0] = pointerDown;
    // The GUI's own frame starts with the first widget: a frame in which
    // nothing is drawn costs nothing.
    _inFrame = true;
}

// Const, with _guiFrame mutable, because WantsPointer needs it too. Outside BeginFrame and
// EndFrame it only switches the context and starts nothing.
void DebugGui::StartGuiFrame() const {
    MakeCurrent();
    if (_inFrame && !_guiFrame) {
        ImGui::NewFrame();
        _guiFrame = true;
    }
}

void DebugGui::EndFrame() {
    if (!_inFrame) {
        return;
    }
    _inFrame = false;
    // Saved before _guiFrame is reset, so that WantsPointer knows in the next frame whether this
    // one drew anything.
    _guiLastFrame = _guiFrame;
    // Without NewFrame there is nothing to render; emptying the list keeps the previous frame's
    // triangles from being drawn again.
    if (!_guiFrame) {
        _drawList.Clear();
        return;
    }
    MakeCurrent();
    ImGui::Render();
    _guiFrame = false;
    ConvertDrawData();
}

bool DebugGui::WantsPointer() const {
    // Nothing drawn in the last frame: no window can hold the pointer.
    if (!_guiFrame && !_guiLastFrame) {
        return false;
    }
    // ImGui works out WantCaptureMouse in NewFrame, from the new pointer position, so its frame
    // must have started before the flag is read, even if no widget has run yet.
    StartGuiFrame();
    return ImGui::GetIO().WantCaptureMouse;
}

void DebugGui::ConvertDrawData() {
    _drawList.Clear();
    const ImDrawData* data = ImGui::GetDrawData();
    if (data == nullptr) {
        return;
    }
    const float height = _screenSize.y;
    for (int listIndex = 0; listIndex < data->CmdListsCount; ++listIndex) {
        const ImDrawList& list = *data->CmdLists[listIndex];
        // ImGui numbers vertices from zero in each list, while all lists share one array here.
        // After a first list of 100 vertices, index 3 of the second becomes 103.
        auto base = static_cast<uint32_t>(_drawList.Vertices.size());
        for (const ImDrawVert& v : list.VtxBuffer) {
            _drawList.Vertices.push_back({{v.pos.x, height - v.pos.y}, {v.uv.x, v.uv.y}, ToColor(v.col)});
        }
        auto firstIndex = static_cast<uint32_t>(_drawList.Indices.size());
        for (ImDrawIdx index : list.IdxBuffer) {
            _drawList.Indices.push_back(base + index);
        }
        for (const ImDrawCmd& command : list.CmdBuffer) {
            if (command.UserCallback != nullptr || command.ElemCount == 0) {
                continue;  // no callbacks are registered
            }
            float x0 = std::clamp(command.ClipRect.x, 0.0f, _screenSize.x);
            float x1 = std::clamp(command.ClipRect.z, 0.0f, _screenSize.x);
            // ClipRect holds left, top, right and bottom with y down, so the flip swaps the ends:
            // at height 600, a clip from 100 to 150 gives y0 = 450 and y1 = 500.
            float y0 = std::clamp(height - command.ClipRect.w, 0.0f, height);
            float y1 = std::clamp(height - command.ClipRect.y, 0.0f, height);
            // Off screen or empty once clamped, so nothing of the command could show.
            if (x1 <= x0 || y1 <= y0) {
                continue;
            }
            _drawList.Commands.push_back(
                {firstIndex + command.IdxOffset,
                 command.ElemCount,
                 {x0, y0, x1 - x0, y1 - y0},
                 static_cast<uint32_t>(reinterpret_cast<intptr_t>(command.TextureId))});
        }
    }
}

void DebugGui::Label(const UiRect& rect, float fontSize, const Vector4& color, std::string_view text) {
    StartGuiFrame();
    float top = _screenSize.y - (rect.Y + rect.Height);
    ImVec4 clip(rect.X, top, rect.X + rect.Width, top + rect.Height);
    // The zero wrap width turns wrapping off; text too long for the rectangle is cut by the clip
    // instead.
    ImGui::GetForegroundDrawList()->AddText(
        ImGui::GetFont(), fontSize, ImVec2(rect.X, top),
        ImGui::ColorConvertFloat4ToU32(ImVec4(color.r, color.g, color.b, color.a)), text.data(),
        text.data() + text.size(), 0.0f, &clip);
}

bool DebugGui::BeginWindow(const char* title, const UiRect& initial) {
    StartGuiFrame();
    // The condition applies the placement only the first time a title is seen in this context, so
    // a window the user has moved stays where it was put.
    ImGui::SetNextWindowPos(ImVec2(initial.X, _screenSize.y - (initial.Y + initial.Height)),
                            ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(initial.Width, initial.Height), ImGuiCond_FirstUseEver);
    return ImGui::Begin(title);
}

void DebugGui::EndWindow() {
    StartGuiFrame();
    ImGui::End();
}

void DebugGui::Text(std::string_view text) {
    StartGuiFrame();
    // Passing both ends means the view needs no terminator, and percent signs are printed as they
    // are.
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

bool DebugGui::Button(const char* label, const Vector2& size) {
    StartGuiFrame();
    return ImGui::Button(label, ImVec2(size.x, size.y));
}

bool DebugGui::Checkbox(const char* label, bool& value) {
    StartGuiFrame();
    return ImGui::Checkbox(label, &value);
}

bool DebugGui::SliderFloat(const char* label, float& value, float min, float max) {
    StartGuiFrame();
    return ImGui::SliderFloat(label, &value, min, max);
}

}  // namespace Engine
